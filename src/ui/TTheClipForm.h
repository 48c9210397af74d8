// TTheClipForm: the term clipboard, a non-modal window of terms sorted ignoring letter case.
#pragma once

#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>

#include <string>
#include <vector>

#include "ui/ClipListLogic.h"

namespace ravo {

class Travoform;

// Its own "&Edit" menu acts on ClipListBox. The list lives for the whole run (closing the window
// only hides it) and is empty at start-up. Insert asks through the term entry dialog of the main
// window's registry, which must exist by then.
class TTheClipForm : public QMainWindow {
 public:
  // `main` must outlive the window.
  explicit TTheClipForm(Travoform& main, QWidget* parent = nullptr);

  // The Clip command: adds `term` unless it is empty or already listed, ignoring letter case.
  void ClipTerm(const std::string& term);
  // Replaces the list by the lines of the text on the system clipboard.
  void PasteAll();
  const std::vector<std::string>& Items() const { return list_.Items(); }

  QListWidget* const ClipListBox;
  QMenu* const EditMenu;           // "&Edit", the window's one menu
  QAction* const Delete1;          // "&Delete", Del
  QAction* const Insert1;          // "&Insert", Ins
  QAction* const Addtothesaurus1;  // "Add to &thesaurus", Ctrl+T
  QAction* const Copyall1;         // "&Copy all", F10
  QAction* const Pasteall1;        // "&Paste all", Shift+F10

 private:
  void Delete1Click();
  void Insert1Click();
  void Addtothesaurus1Click();
  void Copyall1Click();
  void ClipListBoxDblClick();

  // The index of the selected item, or -1.
  int SelectedIndex() const;
  // Shows the list again with the item at `selected` (or none, -1) selected.
  void ShowItems(int selected);
  // After an item was inserted at `place`: the selected item stays selected.
  void ShowInserted(std::size_t place);

  Travoform& main_;
  TClipList list_;
};

}  // namespace ravo
