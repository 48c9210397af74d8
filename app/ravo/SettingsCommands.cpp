// The settings commands: copying all settings to or from another thesaurus, and report formats.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ReportOptions.h"
#include "ScriptThesaurus.h"
#include "ThesaurusCli.h"
#include "ThesaurusCommands.h"

namespace ravo::cli {
namespace {

namespace fs = std::filesystem;

// Copies all settings between two thesaurus files and lists, shows, deletes or saves the report
// formats stored in one. The handlers settle what the command line alone can tell before a
// thesaurus is opened, then pass WithThesaurus a lambda whose result becomes the exit status.
// Report formats travel through the current-format fields of the open thesaurus: loading fills
// them, while printing and saving work from them, so the load has to come first.
constexpr const char* kSettingsUsage = "FILE --to NEWBASE | FILE --from OTHER";
constexpr const char* kFormatUsage =
    "FILE list | show NAME | delete NAME | save NAME [--levels N] [--excluders L,L..] "
    "[--followed L,L..] [--rtf-subst L] [--html-subst L]";

constexpr size_t kMaxFormatName = 80;

// Compares the files themselves, not the spelling of their paths, so a link or a relative path to
// the same file still matches. A path that does not exist yet gives false instead of throwing,
// which lets CreateTemplate go on to create it.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// Copies FILE's settings into the thesaurus `target` names (created when missing).
int CreateTemplate(const TArgs& args, TConsolePrompter& prompter, const std::string& target) {
  const std::string base = ThesaurusBaseName(target);
  // Read use is enough for FILE, since the copy is written to the other thesaurus.
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read,
                       [&](TThesaur& thesaurus) {
                         const std::string destination = ThesaurusFileName(base);
                         if (SameFile(destination, thesaurus.FileName()))
                           return Refuse(target + ": the template would be FILE itself");
                         try {
                           // Only a failure to open the destination becomes a refusal here; other
                           // exceptions leave the lambda for the caller to handle.
                           thesaurus.CreateTemplate(base);
                         } catch (const EIDBOpenError& error) {
                           return Refuse(destination + ": " + error.what());
                         }
                         return 0;
                       });
}

// Copies the settings of the thesaurus `source` names into FILE.
int LoadSettings(const TArgs& args, TConsolePrompter& prompter, const std::string& source) {
  const std::string base = ThesaurusBaseName(source);
  // Opening a missing source would create it, and copy nothing.
  std::error_code error;
  if (!fs::is_regular_file(ThesaurusFileName(base), error))
    return Refuse(source + ": no such file");
  return WithThesaurus(
      args.Positional()[0], args, prompter, TFileUse::Write, [&](TThesaur& thesaurus) {
        // Only success has to ask for the reopening. After a refusal the status is not 0, and
        // TScriptThesaurus rereads the settings after a failed writing line anyway.
        if (thesaurus.LoadSettings(base)) {
          // The copied settings are not loaded into memory: a script reads them back.
          if (TScriptThesaurus* script = TScriptThesaurus::Running()) script->ReopenAfterLine();
          return 0;
        }
        return Refuse("Thesaurus " + source + " could not be accessed. It may be write protected.");
      });
}

int Settings(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"to", "from"}));
  if (const int status = LineStatus(args, 1, 1, "settings", kSettingsUsage)) return status;
  // Exactly one of the two options must be given, with a value. Both (true == true) and neither
  // (false == false) are refused by the first test, so the second can pick the option that is
  // present.
  if (args.Has("to") == args.Has("from") || args.Value(args.Has("to") ? "to" : "from").empty())
    return UsageError(std::string("usage: ravo settings ") + kSettingsUsage);
  if (args.Has("to")) return CreateTemplate(args, prompter, args.Value("to"));
  return LoadSettings(args, prompter, args.Value("from"));
}

// Lets show and delete refuse an unknown name, where save takes one as a new format. The match is
// exact, byte for byte, so `name` must already have gone through FromConsole.
bool FormatStored(TThesaur& thesaurus, const std::string& name) {
  std::vector<std::string> names;
  thesaurus.ListReportFormats(names);
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Joins the numbers with commas in list order: 3, 7 and 12 give "3,7,12". An empty list gives an
// empty text, the form TFormatChanges reads as "none".
std::string LinktypeList(const TSortedIntList& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i)
    text += (i == 0 ? "" : ",") + std::to_string(list.Items()[i]);
  return text;
}

// Prints the current format, so LoadReportFormat must have run first. The labels are the names in
// kFormatOptions, which lets a shown value be matched to the `format save` option that sets it.
void PrintFormat(const TThesaur& thesaurus) {
  PrintLine({"levels", std::to_string(thesaurus.Levels)});
  PrintLine({"excluders", LinktypeList(thesaurus.Excluders)});
  PrintLine({"followed", LinktypeList(thesaurus.Followed)});
  PrintLine({"rtf-subst", std::to_string(thesaurus.RtfSubst)});
  PrintLine({"html-subst", std::to_string(thesaurus.HtmlSubst)});
}

// Stores the format `name`: the stored one (or an empty one with levels 1) changed by the options.
int SaveFormat(TThesaur& thesaurus, const TFormatChanges& changes, const std::string& name) {
  // Set before the load, so that the level count of a stored format replaces it and only a new
  // name keeps 1.
  thesaurus.Levels = 1;
  thesaurus.LoadReportFormat(name);
  thesaurus.FormatName = name;
  // A linktype that cannot be resolved ends the save before anything is stored. The fields in
  // memory may have changed by then; in a script the failed line makes them be read back.
  if (const int status = ApplyFormatChanges(thesaurus, changes)) return status;
  thesaurus.SaveReportFormat();
  return 0;
}

int Format(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions(kFormatOptions));
  if (const int status = LineStatus(args, 2, 3, "format", kFormatUsage)) return status;
  const std::vector<std::string>& given = args.Positional();
  const std::string& verb = given[1];
  const bool named = verb == "show" || verb == "delete" || verb == "save";
  // Three words are needed with a NAME and two without: `FILE show` and `FILE list X` both end in
  // the usage error.
  if ((verb != "list" && !named) || given.size() != (named ? 3U : 2U))
    return UsageError(std::string("usage: ravo format ") + kFormatUsage);
  TFormatChanges changes;
  if (const int status = ReadFormatChanges(args, changes)) return status;
  if (changes.Any() && verb != "save") return UsageError("only format save takes format options");
  // The length limit applies to the name as stored, after FromConsole, and so counts bytes rather
  // than typed characters.
  const std::string name = named ? FromConsole(given[2]) : "";
  if (named && (name.empty() || name.size() > kMaxFormatName))
    return UsageError("NAME must be 1 to 80 bytes long");

  // The use also matters in a script: a successful Write line marks the file as changed, and a
  // failed one causes the settings to be reread.
  const TFileUse use = verb == "save" || verb == "delete" ? TFileUse::Write : TFileUse::Read;
  return WithThesaurus(given[0], args, prompter, use, [&](TThesaur& thesaurus) {
    if (verb == "list") {
      std::vector<std::string> names;
      thesaurus.ListReportFormats(names);
      for (const std::string& stored : names) PrintLine({stored});
      return 0;
    }
    if (verb == "save") return SaveFormat(thesaurus, changes, name);
    if (!FormatStored(thesaurus, name)) return Refuse("no report format " + ToConsole(name));
    if (verb == "delete") {
      thesaurus.DeleteReportFormat(name);
    } else {
      thesaurus.LoadReportFormat(name);
      PrintFormat(thesaurus);
    }
    return 0;
  });
}

}  // namespace

std::vector<TCommand> SettingsCommands() {
  return {
      {"settings", kSettingsUsage,
       "copies every setting of FILE into the thesaurus NEWBASE (created when missing), or every "
       "setting of the thesaurus OTHER into FILE",
       Settings},
      {"format", kFormatUsage,
       "lists, shows, deletes or saves the stored report formats; save keeps what the options "
       "do not change",
       Format},
  };
}

}  // namespace ravo::cli
