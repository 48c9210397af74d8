// The main window's "&HTML" and "Export to JavaScript..." commands.
#include "ui/output/ExportCommands.h"

#include <unistd.h>

#include <QFile>
#include <QFileDialog>
#include <stdexcept>

#include "output/HtmlExport.h"
#include "output/JavaScriptExport.h"
#include "ui/FileCommands.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

TThesaur& OpenOf(const Travoform& form) {
  if (!form.Thesaurus()) throw std::logic_error("The command needs an open thesaurus");
  return *form.Thesaurus();
}

}  // namespace

void OpenHtmlInBrowser(Travoform& form) {
  const THtmlResult result = ExportHtml(OpenOf(form), form.PrintOptions(), form.Prompter());
  // An older export's first page is not shown for this one.
  if (result.Written) ShowHelpPage(form.Prompter(), result.FileToOpen);
}

void JavaScriptCommand(Travoform& form) {
  TThesaur& thesaurus = OpenOf(form);
  QFileDialog dialog(&form, QStringLiteral("Save thesaurus as JavaScript file"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(
      {QStringLiteral("JavaScript/JScript files (*.js)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
  // The file would be replaced by renaming; its being read-only says it is not to be.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    form.Prompter().Message(TMsgKind::Error, "", "Could not create output file.", TMsgButtons::OK);
    return;
  }
  ExportJavaScript(thesaurus, path, form.Prompter());
}

}  // namespace ravo
