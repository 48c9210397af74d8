// Travoform: the main window, owner of the open thesaurus and of the browsing state.
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/PrintOptions.h"
#include "thesaurus/Thesaurus.h"
#include "ui/QtPrompter.h"
#include "ui/RavoWindows.h"
#include "ui/RemoteMessages.h"
#include "ui/UndoList.h"
#include "ui/analysis/ClipboardAnalysis.h"

class QAction;
class QFileDialog;
class QKeyEvent;
class QKeySequence;
class QLineEdit;
class QListWidget;
class QMenu;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QWheelEvent;

namespace ravo {

class TQtPrompter;

// Which control the commands that act "by focus" take their term from.
enum class TFocusSource { RefsGrid, TermsList, Other };

class Travoform : public QMainWindow {
  Q_OBJECT

 public:
  // `windows` must outlive the window; `wordLists` are the stop and suffix lists every thesaurus
  // opened here is given. REQUIRES: a TRavoApplication exists.
  Travoform(TRavoWindows& windows, TQtPrompter& prompter, const TAncillaryLists& wordLists);
  ~Travoform() override;

  // ---- Main-window state. ----
  TThesaur* Thesaurus() const { return thesaurus_.get(); }
  bool IsOpen() const { return thesaurus_ != nullptr; }
  bool IsWritable() const { return thesaurus_ && !thesaurus_->ReadOnly(); }
  std::string HeadTerm;                // the current heading term; empty: none
  std::string ListTerm;                // the current term of the terms list
  std::vector<std::string> TermsPage;  // the terms loaded into the terms list
  TStringPairList RefList;             // the heading's references and notes, one per grid row
  int CurrentLinktype() const;         // the value of LinktypeSpinEdit, 0..255
  void SetCurrentLinktype(int linktype);
  // Sets the text of LinktypeMnemEdit (the linktype dialog does so after OK).
  void SetMnemonicText(const std::string& mnemonic);
  TRavoWindows& Windows() const { return windows_; }
  TQtPrompter& Prompter() const { return prompter_; }
  const TAncillaryLists& WordLists() const { return wordLists_; }
  // The explosion lists and the analysis settings of the program run.
  TAnalysisState& Analysis() { return analysis_; }
  // The print options of the program run, which the print options window edits; Name becomes the
  // opened thesaurus's base name each time one is opened.
  TPrintOptions& PrintOptions() { return printOptions_; }
  // The printer of "&Print...", high resolution, keeping its settings between prints.
  QPrinter& Printer();
  // The explosion window shows a new result at once; Explode clipboard and View > Explosion
  // bring it to the front.
  void ExplosionChanged();
  void ShowExplosionWindow();

  // ---- Operations other windows use. ----
  // Opens the thesaurus at `path` (its base name: the path cut at the last "." of the file name)
  // and shows it; on failure shows "Error in accessing thesaurus. It may be read only.". A file
  // another program holds for writing is opened read-only, with a warning saying so.
  void OpenThesaurus(const std::string& path);
  // Frees the open thesaurus (its pending write ends, the file is closed) and shows none.
  void CloseThesaurus();
  // The caption of the state: "Ravo32", or "Ravo32 - " with the open file's name (and
  // " [read-only]"). Commands that show their own caption meanwhile return to it this way.
  void ShowCaption();
  void RefreshPreview();
  void FillTermsList();
  void SyncScrollBar();
  bool ShowHeading(const std::string& term);
  void ShowReferences();
  // The link operation with its refusal messages; true when the link was set.
  bool LinkTerms(int16_t linktype, const std::string& fromTerm, const std::string& toTerm);

  // ---- Remote commands (other programs reach them over the session bus). ----
  // Runs what message `message` or command identifier `identifier` asks for in the current state;
  // unknown numbers do nothing.
  void HandleMessage(unsigned message);
  void HandleCommand(unsigned identifier);

  // ---- For the commands that act by focus. ----
  TFocusSource FocusSource() const;
  // The RefList index of the grid's current row, or -1 when that row has no entry.
  int CurrentRefRow() const;
  // The index in TermsPage of the selected row of the terms list, or -1.
  int SelectedListRow() const;

  // Recomputes the grid's row count, the width of its text column and the row heights, each row
  // as high as its word-wrapped text.
  void SizeRefRows();
  // The Pack command: frees the thesaurus, packs its file in the maintenance window and opens it
  // again.
  void Pack1Click();
  // Edit > Undo: puts back what the newest command of this session overwrote and shows the
  // thesaurus as it was before it.
  void Undo1Click();

  // ---- Controls, named as the commands and tests know them. ----
  QWidget* const TopPanel;
  QLineEdit* const HeadTermEdit;      // upper case, bold
  QSpinBox* const LinktypeSpinEdit;   // the current linktype, 0 to 255
  QLineEdit* const LinktypeMnemEdit;  // the current linktype's mnemonic
  QSplitter* const Splitter2;         // between the top panel and the rest
  QScrollBar* const TermsScrollBar;   // range 0 to 100
  QListWidget* const TermsListBox;
  QSplitter* const Splitter1;  // between the link panel and the terms list
  QWidget* const LinkPanel;
  QPushButton* const LinkButton;     // "&<--"
  QTableWidget* const RefsDrawGrid;  // drawn from RefList
  QMenu* const TermsPopupMenu;
  QMenu* const RefsPopupMenu;
  QFileDialog* const OpenTheDialog;
  QFileDialog* const NewTheDialog;
  QPrintDialog* const PrintDialog;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Which state a command needs; Later marks the commands still to come, which stay disabled.
  enum class TAvailability { Always, Open, Writable, Later };
  struct TMenuItem {
    QAction* Action;
    TAvailability Level;
  };

  void ArrangeControls();
  void BuildMainMenu();
  void BuildPopupMenus();
  // Adds an action named `name` with its caption, shortcut and availability to `menu`; a command
  // given runs through the general error report.
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                   TAvailability level, std::function<void()> command = {});
  QMenu* AddSubmenu(QMenu* menu, const char* name, const char* caption, TAvailability level);
  QAction* Item(const char* name) const;
  bool Meets(TAvailability level) const;
  // Enables every menu, item and control after the state of the thesaurus.
  void ApplyAvailability();
  void RunRemoteAction(TRemoteAction action);
  // Each outermost event is a unit of the open thesaurus; the one that changed it is kept for
  // Undo under the name of the command that ran in it.
  void BeginCommand();
  void EndCommand();
  void ShowUndoItem();

  // Browsing.
  void ListClick();
  void PageTermsUp();
  void PageTermsDown();
  void TermsScrollBarAction(int action);
  void SeekTerm();
  void FollowReference();
  void HeadTermEditEnter();
  void HeadTermEditExit();
  void HeadTermEditChange();
  void LinktypeSpinEditChange();
  void LinktypeMnemEditChange();
  bool LinktypeLetterKey(int key);
  void TermAsHeading();
  void ReferencesForTerm(bool focusGrid);
  void StayOnTop();
  // Handlers that answer keys of one control; true when the key was consumed.
  bool TermsListKey(const QKeyEvent& key);
  bool HeadTermEditKey(const QKeyEvent& key);
  // The wheel over the terms list or its scroll bar: line steps of the bar.
  void TermsWheel(const QWheelEvent& wheel);

  TRavoWindows& windows_;
  TQtPrompter& prompter_;
  const TAncillaryLists& wordLists_;
  TAnalysisState analysis_{prompter_};
  TPrintOptions printOptions_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TThesaur> thesaurus_;
  std::vector<TMenuItem> items_;
  TUndoList undo_;
  QAction* undoItem_ = nullptr;  // Edit > Undo, whose caption names the command
  std::string commandText_;      // the menu caption of the command running now
  bool undoing_ = false;         // the command running now is Undo, which is not kept
  int wheelRest_ = 0;            // a part notch of a high-resolution wheel, kept for the next turn
};

}  // namespace ravo
