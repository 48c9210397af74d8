// The main window's editing commands: the dialogs they open and the views they bring up to date.
#include "ui/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <optional>
#include <stdexcept>
#include <string>

#include "thesaurus/Thesaurus.h"
#include "ui/EditLogic.h"
#include "ui/QtPrompter.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/Tthelinform.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// The windows are created at start-up; one missing is a fault of the start-up, not of the user.
template <typename Window>
Window& Required(Window* window, const char* name) {
  if (!window) throw std::logic_error(std::string("The window ") + name + " does not exist");
  return *window;
}

TTheTermForm& TermForm(Travoform& form) {
  return Required(form.Windows().TheTermForm, "TTheTermForm");
}

// The term of the focused grid row or list row: nullopt when that row has none; for a focus
// elsewhere, `otherwise`.
std::optional<std::string> FocusedTerm(const Travoform& form, const std::string& otherwise) {
  switch (form.FocusSource()) {
    case TFocusSource::RefsGrid: {
      const int row = form.CurrentRefRow();
      if (row < 0) return std::nullopt;
      return form.RefList[static_cast<std::size_t>(row)].Text;
    }
    case TFocusSource::TermsList:
      if (form.SelectedListRow() < 0) return std::nullopt;
      return form.ListTerm;
    case TFocusSource::Other:
      break;
  }
  return otherwise;
}

// The text the term entry dialog starts with: the focused term, the heading from the heading
// edit, or empty.
std::string SourceTerm(const Travoform& form) {
  return FocusedTerm(form, form.focusWidget() == form.HeadTermEdit ? form.HeadTerm : std::string())
      .value_or(std::string());
}

// Shows the term entry dialog titled `caption`; true when it ends with OK.
bool AskTerm(TTheTermForm& dialog, const char* caption) {
  dialog.setWindowTitle(QString::fromLatin1(caption));
  return dialog.exec() == QDialog::Accepted;
}

// The term the dialog holds, for the thesaurus: nothing when it is refused (the error shown) or
// is no term.
std::optional<std::string> StoredTerm(const TTheTermForm& dialog, TQtPrompter& prompter) {
  std::optional<std::string> term = StoredCp1252(dialog.TermEdit->text(), prompter);
  if (term && !GreaterThanSpace(*term)) term.reset();
  return term;
}

// Removes the link between the heading and the grid row's reference or note; asks nothing.
void DeleteReference(Travoform& form, int row) {
  const auto entry = form.RefList.begin() + row;
  form.Thesaurus()->SetLink(0, form.HeadTerm, entry->Text);
  form.RefList.erase(entry);
  form.RefsDrawGrid->viewport()->update();
  form.SizeRefRows();
}

void DeleteListTerm(Travoform& form) {
  const std::string term = form.ListTerm;
  if (form.Prompter().Message(TMsgKind::Confirmation, "", DeleteTermQuestion(term),
                              TMsgButtons::OKCancel) != TMsgAnswer::OK) {
    return;
  }
  form.ListTerm.clear();
  if (term == form.HeadTerm) form.HeadTerm.clear();  // ShowReferences empties the edit
  form.Thesaurus()->DeleteTerm(term);
  form.FillTermsList();
  form.ShowReferences();
}

// Hands the Delete key to the focused control as if typed, so that it deletes a character in an
// edit box whichever way the command was chosen.
void PassDeleteKeyOn(Travoform& form) {
  QWidget* focused = form.focusWidget();
  if (!focused) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(focused, &press);
  QApplication::sendEvent(focused, &release);
}

// Duplicate references and Modify heading: the heading's references go to a typed term, which
// becomes the heading; `rename` then deletes the old heading.
void CopyReferencesCommand(Travoform& form, const char* caption, bool rename) {
  if (!form.IsWritable()) return;
  if (!GreaterThanSpace(form.HeadTerm)) {
    form.Prompter().Message(TMsgKind::Information, "", "You must specify a heading term first",
                            TMsgButtons::OK);
    return;
  }
  TTheTermForm& dialog = TermForm(form);
  dialog.SetTerm(form.HeadTerm);
  if (!AskTerm(dialog, caption)) return;
  const std::optional<std::string> text = StoredTerm(dialog, form.Prompter());
  if (!text) return;
  form.HeadTerm = CopyReferencesTo(*form.Thesaurus(), form.HeadTerm, *text, rename);
  form.FillTermsList();
  form.RefreshPreview();
  form.ShowReferences();
}

Tthelinform& ReferenceForm(Travoform& form, Tthelinform::TMode mode) {
  Tthelinform& dialog = Required(form.Windows().thelinform, "Tthelinform");
  dialog.Mode = mode;
  return dialog;
}

}  // namespace

void LinkCommand(Travoform& form) {
  if (!form.IsWritable()) return;
  if (!form.LinkTerms(static_cast<int16_t>(form.CurrentLinktype()), form.HeadTerm, form.ListTerm))
    return;
  form.ShowReferences();
  form.FillTermsList();
  form.RefreshPreview();
}

void DeleteCommand(Travoform& form) {
  switch (form.FocusSource()) {
    case TFocusSource::RefsGrid:
      if (form.IsWritable() && form.CurrentRefRow() >= 0)
        DeleteReference(form, form.CurrentRefRow());
      return;
    case TFocusSource::TermsList:
      if (form.IsWritable() && form.SelectedListRow() >= 0) DeleteListTerm(form);
      return;
    case TFocusSource::Other:
      PassDeleteKeyOn(form);
      return;
  }
}

void AddTermsCommand(Travoform& form) {
  if (!form.IsWritable()) return;
  TTheTermForm& dialog = TermForm(form);
  dialog.SetTerm(SourceTerm(form));
  while (AskTerm(dialog, "Ravo32 add term(s) to thesaurus")) {
    const std::optional<std::string> text = StoredTerm(dialog, form.Prompter());
    if (!text) continue;
    form.ListTerm = AddTypedTerm(*form.Thesaurus(), *text);
    form.FillTermsList();
    form.RefreshPreview();
  }
}

void AddReferenceNoteCommand(Travoform& form) {
  if (!form.IsWritable()) return;
  Tthelinform& dialog = ReferenceForm(form, Tthelinform::TMode::Adding);
  dialog.InitialText = form.ListTerm;
  dialog.InitialLinktype = form.CurrentLinktype();
  dialog.exec();
}

void ModifyReferenceNoteCommand(Travoform& form) {
  if (!form.IsWritable()) return;
  Tthelinform& dialog = ReferenceForm(form, Tthelinform::TMode::Modifying);
  const int row = form.CurrentRefRow();
  if (row >= 0) {
    const TStringPair& entry = form.RefList[static_cast<std::size_t>(row)];
    dialog.InitialLinktype = entry.Pair.First;
    SetUpperCaseInput(*dialog.Term2Edit, form.Thesaurus()->Reciprocal(entry.Pair.First) != 0);
    dialog.InitialText = entry.Text;
  } else {
    dialog.InitialText = " ";
  }
  dialog.exec();
  form.RefreshPreview();
}

void DuplicateReferencesCommand(Travoform& form) {
  CopyReferencesCommand(form, "Ravo32 copy references to", false);
}

void ModifyHeadingCommand(Travoform& form) {
  CopyReferencesCommand(form, "Ravo32 change heading to", true);
}

void CopyTermCommand(Travoform& form) {
  if (!form.IsOpen()) return;
  if (const std::optional<std::string> term = FocusedTerm(form, form.HeadTerm))
    QApplication::clipboard()->setText(FromCp1252(WindowsText(*term)));
}

void ClipCommand(Travoform& form) {
  if (!form.IsOpen()) return;
  TTheClipForm& clipboard = Required(form.Windows().TheClipForm, "TTheClipForm");
  TTheTermForm& dialog = TermForm(form);
  dialog.SetTerm(SourceTerm(form));
  if (!AskTerm(dialog, "Ravo32 add term to clipboard")) return;
  const std::string text = dialog.Term();  // the clipboard's text: "?" for what cp1252 lacks
  if (!text.empty()) clipboard.ClipTerm(text);
}

}  // namespace ravo
