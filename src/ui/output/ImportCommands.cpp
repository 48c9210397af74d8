// The "Convert from" commands on the main window: the imports, their questions and the refresh.
#include "ui/output/ImportCommands.h"

#include <QFile>
#include <QFileDialog>

#include <functional>

#include "output/TabbedImport.h"
#include "ui/QtPrompter.h"
#include "ui/TTheLtpForm.h"
#include "ui/Travoform.h"

namespace ravo {
void RunImport(Travoform& form,
               const std::function<void(TThesaur&, const TLinktypeAsker&)>& import) {
  // This test has to precede the dereference of Thesaurus() below.
  if (!form.IsWritable()) return;
  // The asker holds `form` by reference and is itself a local, so `import` may use it only until
  // it returns.
  const TLinktypeAsker ask = [&form](const std::string& mnemonic) {
    return AskUnknownMnemonic(form.Prompter(), mnemonic);
  };
  import(*form.Thesaurus(), ask);
  // The window is refreshed once, after the whole import, and not for each term added.
  form.FillTermsList();
  form.ShowReferences();
  form.SyncScrollBar();
}

void CompleteRecordedLinktype(Travoform& form, int16_t linktype) {
  // DefineLinktype takes no argument, so the linktype has to be made current first. Without a
  // dialog window that is all that happens.
  form.SetCurrentLinktype(linktype);
  if (TTheLtpForm* dialog = form.Windows().TheLtpForm) dialog->DefineLinktype();
}

void ImportTaggedTextInto(Travoform& form, const TTaggedTextOptions& options) {
  RunImport(form, [&](TThesaur& thesaurus, const TLinktypeAsker& ask) {
    // The last argument is what sets this import apart from the tabbed one: it brings up the
    // linktype dialog for a linktype just recorded.
    ImportTaggedText(thesaurus, options, form.Prompter(), ask,
                     [&form](int16_t linktype) { CompleteRecordedLinktype(form, linktype); });
  });
}

void ImportTabbedTextInto(Travoform& form, const std::string& path) {
  RunImport(form, [&](TThesaur& thesaurus, const TLinktypeAsker& ask) {
    ImportTabbedText(thesaurus, path, form.Prompter(), ask);
  });
}

void TabbedTextCommand(Travoform& form) {
  QFileDialog dialog(&form, QStringLiteral("Tabbed text format"));
  dialog.setObjectName(QStringLiteral("TabbedTextDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("Tabbed text files (*.tab *.txt)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // encodeName gives the path in the file system's encoding, not in the thesaurus's code page.
  ImportTabbedTextInto(form, QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

}  // namespace ravo
