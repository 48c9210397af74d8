// Travoform: the main window, owner of the open thesaurus and of the browsing state.
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "thesaurus/Thesau32.h"
#include "ui/RavoWindows.h"

namespace ravo {

class TQtPrompter;

// Which control the commands that act "by focus" take their term from.
enum class TFocusSource { RefsGrid, TermsList, Other };

class Travoform : public QMainWindow {
  Q_OBJECT

 public:
  // `windows` must outlive the window; `wordLists` are the stop and suffix lists every thesaurus
  // opened here is given.
  Travoform(TRavoWindows& windows, TQtPrompter& prompter, const TAncillaryLists& wordLists);
  ~Travoform() override;

  // ---- Main-window state. ----
  TThesaur* Thesaurus() const { return thesaurus_.get(); }
  bool IsOpen() const { return thesaurus_ != nullptr; }
  bool IsWritable() const { return thesaurus_ && !thesaurus_->ReadOnly(); }
  std::string HeadTerm;                 // the current heading term; empty: none
  std::string ListTerm;                 // the current term of the terms list
  std::vector<std::string> TermsPage;   // the terms loaded into the terms list
  TStringPairList RefList;              // the heading's references and notes, one per grid row
  int CurrentLinktype() const;          // the value of LinktypeSpinEdit, 0..255
  void SetCurrentLinktype(int linktype);
  // Sets the text of LinktypeMnemEdit (the linktype dialog does so after OK).
  void SetMnemonicText(const std::string& mnemonic);
  TRavoWindows& Windows() const { return windows_; }
  TQtPrompter& Prompter() const { return prompter_; }

  // ---- Operations other windows use. ----
  // Opens the thesaurus at `path` (its base name: the path cut at the last "." of the file name)
  // and shows it; on failure shows "Error in accessing thesaurus. It may be read only.".
  void OpenThesaurus(const std::string& path);
  // Frees the open thesaurus (its pending write ends, the file is closed) and shows none.
  void CloseThesaurus();
  void RefreshPreview();
  void FillTermsList();
  void SyncScrollBar();
  bool ShowHeading(const std::string& term);
  void ShowReferences();
  // The link operation with its refusal messages; true when the link was set.
  bool LinkTerms(int16_t linktype, const std::string& fromTerm, const std::string& toTerm);

  // ---- For the commands that act by focus. ----
  TFocusSource FocusSource() const;
  // The RefList index of the grid's current row, or -1 when that row has no entry.
  int CurrentRefRow() const;
  // The index in TermsPage of the selected row of the terms list, or -1.
  int SelectedListRow() const;

 private:
  TRavoWindows& windows_;
  TQtPrompter& prompter_;
  const TAncillaryLists& wordLists_;
  std::unique_ptr<TThesaur> thesaurus_;
};

}  // namespace ravo
