// The File menu's own commands and Help: their dialogs, file copies, messages and captions.
#include "ui/FileCommands.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "output/DelimitedConversion.h"
#include "output/SkosImport.h"
#include "output/TgmConversion.h"
#include "platform/ProgramFolder.h"
#include "thesaurus/Thesaurus.h"
#include "ui/QtPrompter.h"
#include "ui/TIDBNewForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/output/ConversionWindowReport.h"

namespace ravo {

namespace fs = std::filesystem;

namespace {

const char* const kTemplateCaption = "Create thesaurus template";
const char* const kLoadSettingsCaption = "Load settings from file";

// Runs `undo` when the scope ends, also when an error ends the command.
class TOnScopeExit {
 public:
  explicit TOnScopeExit(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~TOnScopeExit() { undo_(); }
  TOnScopeExit(const TOnScopeExit&) = delete;
  TOnScopeExit& operator=(const TOnScopeExit&) = delete;

 private:
  std::function<void()> undo_;
};

// The file chosen in `dialog`, in the file system's encoding; nullopt when it was cancelled.
std::optional<std::string> ChosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

// A path as messages show it (they are cp1252 text).
std::string ShownPath(const std::string& path) {
  return ToCp1252(QFile::decodeName(path.c_str()));
}

TThesaur& OpenOf(const Travoform& form) {
  if (!form.Thesaurus()) throw std::logic_error("The command needs an open thesaurus");
  return *form.Thesaurus();
}

void Tell(Travoform& form, TMsgKind kind, const std::string& text) {
  form.Prompter().Message(kind, "", text, TMsgButtons::OK);
}

// Runs `convert` with the maintenance window as its report; the new thesaurus opens as soon as
// it is complete, before the conversion's closing message.
void ConvertIntoNewThesaurus(Travoform& form, const std::string& input,
                             const std::function<TConversionResult(TConversionReport&)>& convert) {
  // This program holds the open thesaurus for writing: the conversion could not replace it.
  if (form.Thesaurus() &&
      IsSameFile(form.Thesaurus()->FileName(), ThesaurusFileName(ThesaurusBaseName(input))))
    form.CloseThesaurus();
  TIDBNewForm* window = form.Windows().IDBNewForm;
  if (!window) throw std::logic_error("The file maintenance window is missing");
  TConversionWindowReport report(*window,
                                 [&](const std::string& path) { form.OpenThesaurus(path); });
  convert(report);
}

}  // namespace

// ---- Plain parts ----------------------------------------------------------------------------

TOpenedKind OpenedKindOf(const std::string& path) {
  std::string extension = path.substr(ThesaurusBaseName(path).size());
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (extension == ".THE") return TOpenedKind::Thesaurus;
  if (extension == ".TXT") return TOpenedKind::DelimitedText;
  if (extension == ".TGM") return TOpenedKind::TgmText;
  return TOpenedKind::Other;
}

std::string HelpFailureText(const std::string& url) {
  return "Could not open URL \"" + url + "\"." + "If this problem persists, " +
         "check that you have a suitable application " + "associated with the extension \".htm\".";
}

// ---- The commands on a chosen path ------------------------------------------------------------

void NewThesaurusFrom(Travoform& form, const fs::path& templateFile, const std::string& path) {
  form.CloseThesaurus();  // its pending write ends, and its file may be the one replaced
  std::error_code ignored;
  fs::copy_file(templateFile, path, fs::copy_options::overwrite_existing, ignored);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
  form.OpenThesaurus(path);
}

void SaveThesaurusAs(Travoform& form, const std::string& path) {
  TThesaur& thesaurus = OpenOf(form);
  if (IsSameFile(path, thesaurus.FileName())) {
    Tell(form, TMsgKind::Warning, "Saving the thesaurus to itself does not back it up.");
    return;
  }
  thesaurus.Flush();  // the copy is to hold the change still waiting to be written
  std::error_code error;
  fs::copy_file(thesaurus.FileName(), path, fs::copy_options::overwrite_existing, error);
  // Unreported, a failure would leave the user believing a backup exists.
  if (error)
    Tell(form, TMsgKind::Error,
         "The thesaurus could not be copied to " + ShownPath(path) + ": " + error.message());
}

void CreateTemplateAt(Travoform& form, const std::string& path) {
  OpenOf(form).CreateTemplate(ThesaurusBaseName(path));
  Tell(form, TMsgKind::Information, "Template file created: " + ShownPath(path));
}

void LoadSettingsFrom(Travoform& form, const std::string& path) {
  TThesaur& thesaurus = OpenOf(form);
  if (!thesaurus.LoadSettings(ThesaurusBaseName(path))) {
    Tell(form, TMsgKind::Warning,
         "Thesaurus " + ShownPath(path) + " could not be accessed. It may be write protected.");
    return;
  }
  Tell(form, TMsgKind::Information, "Settings loaded from " + ShownPath(path));
  const std::string fileName = thesaurus.FileName();  // outlives the thesaurus being reopened
  form.OpenThesaurus(fileName);  // the settings in memory are those of the file again
}

void ConvertTgmText(Travoform& form, const std::string& path) {
  ConvertIntoNewThesaurus(form, path, [&](TConversionReport& report) {
    return ConvertTgmFile(path, form.Prompter(), report, form.WordLists());
  });
}

void ConvertDelimitedText(Travoform& form, const std::string& path, char delimiter,
                          const std::string& settingsPath) {
  ConvertIntoNewThesaurus(form, path, [&](TConversionReport& report) {
    return ConvertDelimitedFile(path, delimiter, settingsPath, form.Prompter(), report,
                                form.WordLists());
  });
}

void ConvertSkosText(Travoform& form, const std::string& path) {
  TSkosImportResult result;
  ConvertIntoNewThesaurus(form, path, [&](TConversionReport& report) {
    result = ConvertSkosFile(path, TSkosImportOptions(), form.Prompter(), report, form.WordLists());
    return TConversionResult{result.Made, result.NewPath, 0, result.Links, 0};
  });
  if (!result.Made) return;
  // The skipped labels and relations name their concepts; the first few show what kind they are.
  constexpr size_t kShownSkips = 10;
  std::string text = SkosImportSummary(result);
  for (size_t i = 0; i < result.Skipped.size() && i < kShownSkips; ++i)
    text += "\r" + ToCp1252(QString::fromStdString(result.Skipped[i].Concept + ": " +
                                                   result.Skipped[i].Reason));
  if (result.Skipped.size() > kShownSkips)
    text += "\r... and " + std::to_string(result.Skipped.size() - kShownSkips) + " more";
  Tell(form, TMsgKind::Information, text);
}

void ShowHelpPage(TPrompter& prompter, const fs::path& page) {
  const QUrl url = QUrl::fromLocalFile(QFile::decodeName(page.c_str()));
  // A desktop handler may accept a page that is not there and fail later, out of sight.
  std::error_code error;
  if (fs::is_regular_file(page, error) && QDesktopServices::openUrl(url)) return;
  prompter.Message(TMsgKind::Error, "", HelpFailureText(ToCp1252(url.toString())), TMsgButtons::OK);
}

// ---- The menu commands ----------------------------------------------------------------------

namespace {

// The thesaurus whose settings a delimited conversion takes, chosen in the open dialog under its
// own title and filter; nullopt when cancelled.
std::optional<std::string> ChosenSettingsFile(Travoform& form) {
  QFileDialog& dialog = *form.OpenTheDialog;
  const QStringList filters = dialog.nameFilters();
  const QString title = dialog.windowTitle();
  const TOnScopeExit restore([&] {
    dialog.setNameFilters(filters);
    dialog.setWindowTitle(title);
  });
  dialog.setNameFilters({QStringLiteral("Ravo files (*.the)")});
  dialog.setWindowTitle(QStringLiteral("Use settings from"));
  return ChosenFile(dialog);
}

}  // namespace

void OpenCommand(Travoform& form) {
  QFileDialog& dialog = *form.OpenTheDialog;
  const QStringList filters = dialog.nameFilters();
  const TOnScopeExit restore([&] { dialog.setNameFilters(filters); });
  dialog.setNameFilters(
      filters + QStringList{QStringLiteral("Text files (*.txt)"),
                            QStringLiteral("Thesaurus for Graphics Materials files (*.tgm)")});
  const std::optional<std::string> path = ChosenFile(dialog);
  if (!path) return;
  switch (OpenedKindOf(*path)) {
    case TOpenedKind::Thesaurus:
      form.OpenThesaurus(*path);
      return;
    case TOpenedKind::DelimitedText: {
      const char delimiter = AskFieldDelimiter(form.Prompter());
      ConvertDelimitedText(form, *path, delimiter, ChosenSettingsFile(form).value_or(""));
      return;
    }
    case TOpenedKind::TgmText:
      ConvertTgmText(form, *path);
      return;
    case TOpenedKind::Other:
      return;
  }
}

void NewCommand(Travoform& form) {
  const std::optional<std::string> path = ChosenFile(*form.NewTheDialog);
  if (path) NewThesaurusFrom(form, ProgramFile("template.the"), *path);
}

void SaveAsCommand(Travoform& form) {
  const std::optional<std::string> path = ChosenFile(*form.NewTheDialog);
  if (path) SaveThesaurusAs(form, *path);
}

void CreateTemplateCommand(Travoform& form) {
  QFileDialog& dialog = *form.NewTheDialog;
  const QString title = dialog.windowTitle();
  const TOnScopeExit restore([&] {
    dialog.setWindowTitle(title);
    form.ShowCaption();
  });
  dialog.setWindowTitle(QString::fromLatin1(kTemplateCaption));
  form.setWindowTitle(QString::fromLatin1(kTemplateCaption));
  const std::optional<std::string> path = ChosenFile(dialog);
  if (path) CreateTemplateAt(form, *path);
}

void LoadSettingsCommand(Travoform& form) {
  const TOnScopeExit restore([&] { form.ShowCaption(); });
  form.setWindowTitle(QString::fromLatin1(kLoadSettingsCaption));
  const std::optional<std::string> path = ChosenFile(*form.OpenTheDialog);
  if (path) LoadSettingsFrom(form, *path);
}

void HelpCommand(Travoform& form) {
  ShowHelpPage(form.Prompter(), ProgramFile("ravo32.htm"));
}

void SkosConvertCommand(Travoform& form) {
  QFileDialog dialog(&form, QStringLiteral("SKOS file"));
  dialog.setObjectName(QStringLiteral("SkosFileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("SKOS files (*.ttl *.rdf *.nt *.owl *.xml)"),
                         QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ConvertSkosText(form, QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

}  // namespace ravo
