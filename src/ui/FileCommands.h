// The File menu's own commands (Open, New, Save As, Create template, Load settings) and Help.
#pragma once

#include <filesystem>
#include <string>

namespace ravo {

class TPrompter;
class Travoform;

// ---- Plain parts, without a window. ----

// What Open does with a chosen file, by its extension in upper case.
enum class TOpenedKind { Thesaurus, DelimitedText, TgmText, Other };
// ".THE", ".TXT" and ".TGM" in any letter case; the extension is what follows the last "." of the
// file name, so a folder with a dot in its name gives none.
TOpenedKind OpenedKindOf(const std::string& path);

// The error shown when the help page at `url` cannot be opened.
std::string HelpFailureText(const std::string& url);

// ---- The commands on a path already chosen (paths in the file system's encoding). ----

// Copies `templateFile` to `path`, replacing a file there (a failed copy is not reported: a missing
// template gives a new empty thesaurus), gives the owner write access to it and opens it. The open
// thesaurus is closed first, so that the copy may replace its file.
void NewThesaurusFrom(Travoform& form, const std::filesystem::path& templateFile,
                      const std::string& path);
// Copies the open thesaurus's file, with everything written so far, to `path`, replacing a file
// there. `path` naming the open file itself gives a warning and copies nothing; a failed copy is
// shown as an error naming `path`. REQUIRES: a thesaurus is open.
void SaveThesaurusAs(Travoform& form, const std::string& path);
// Gives the thesaurus named by `path` without its extension the open thesaurus's settings (created
// when missing) and says so; opening errors are raised. REQUIRES: a thesaurus is open.
void CreateTemplateAt(Travoform& form, const std::string& path);
// Copies the settings of the thesaurus named by `path` without its extension into the open one
// and reopens it; a thesaurus that cannot be opened gives a warning and no reopen.
// REQUIRES: a writable thesaurus is open.
void LoadSettingsFrom(Travoform& form, const std::string& path);
// Converts the TGM text file `path` into the thesaurus beside it in the file maintenance window,
// and opens the new thesaurus. A thesaurus open on the file to be replaced is closed first.
void ConvertTgmText(Travoform& form, const std::string& path);
// The same for the delimited text file `path`, with `delimiter` between its fields and the
// settings of the thesaurus `settingsPath` (none when empty).
void ConvertDelimitedText(Travoform& form, const std::string& path, char delimiter,
                          const std::string& settingsPath);
// Converts the SKOS file `path` into the thesaurus beside it in the file maintenance window, opens
// the new thesaurus and shows what was made and what was skipped.
void ConvertSkosText(Travoform& form, const std::string& path);
// Opens the help page `page` in the desktop's browser; a missing page or a refusal gives
// HelpFailureText.
void ShowHelpPage(TPrompter& prompter, const std::filesystem::path& page);

// ---- Each command as its menu item runs it, with the main window's dialogs. ----
void OpenCommand(Travoform& form);            // OpenFileClick
void NewCommand(Travoform& form);             // NewFileClick
void SaveAsCommand(Travoform& form);          // SaveAs1Click
void CreateTemplateCommand(Travoform& form);  // Createtemplate1Click
void LoadSettingsCommand(Travoform& form);    // Loadoptions1Click
void HelpCommand(Travoform& form);            // Help1Click
void SkosConvertCommand(Travoform& form);     // Convert from > SKOS...

}  // namespace ravo
