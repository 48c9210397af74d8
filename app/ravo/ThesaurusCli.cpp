// Opening a thesaurus file for one command, and the argument forms the thesaurus commands share.
#include "ThesaurusCli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "ConsoleText.h"
#include "ScriptThesaurus.h"

namespace ravo::cli {
namespace {

namespace fs = std::filesystem;

// Opens a thesaurus file for one command, runs the command's body on it, and turns typed arguments
// into terms, numbers and linktypes. WithThesaurus is the way in: inside a running script it
// passes the body to the script's thesaurus, otherwise OpenThesaurus checks the name, loads the
// word lists and opens the file. Failures are printed where they are found and travel upwards as a
// nonzero status or an empty optional, so callers just return and print nothing more.
int FailOn(const std::string& path, const std::string& message) {
  return Refuse(path + ": " + message);
}

// The extension is whatever ThesaurusBaseName leaves off the end; equal sizes mean that it left
// off nothing. Adding 32 turns an ASCII capital into its small letter, 'T' (84) into 't' (116), so
// "WORDS.THE" is accepted as well.
bool HasTheExtension(const std::string& file) {
  const std::string base = ThesaurusBaseName(file);
  if (base.size() == file.size()) return false;
  std::string extension = file.substr(base.size());
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return extension == ".the";
}

}  // namespace

std::vector<std::string> WithWordListOptions(std::vector<std::string> own) {
  own.insert(own.end(), {"stoplist", "suffixes"});
  return own;
}

int LineStatus(const TArgs& args, size_t least, size_t most, const std::string& name,
               const char* usage) {
  // A syntax error is reported before the count, because the positionals of a line that did not
  // parse say little about what was meant.
  if (!args.Error().empty()) return UsageError(args.Error());
  const size_t count = args.Positional().size();
  if (count < least || count > most) return UsageError("usage: ravo " + name + " " + usage);
  return 0;
}

bool LoadWordLists(const TArgs& args, TAncillaryLists& lists) {
  // Each row refers to a member of the caller's `lists`, so reading into Lines fills that object
  // directly.
  const struct {
    const char* Option;
    const char* FileName;
    std::vector<std::string>& Lines;
  } kLists[] = {{"stoplist", "stoplist.txt", lists.StopList},
                {"suffixes", "suffixes.txt", lists.SuffixList}};
  for (const auto& list : kLists) {
    if (!args.Has(list.Option)) {
      // The result is not looked at here, so a default list that cannot be found does not stop the
      // command. A list named by an option must be readable, or the command fails.
      LoadListFile(list.Lines, list.FileName);
    } else if (const std::string path = args.Value(list.Option); !ReadListLines(path, list.Lines)) {
      FailOn(path, "cannot read the word list");
      return false;
    }
  }
  return true;
}

int OpenThesaurus(const std::string& file, const TArgs& args, TPrompter& prompter, TFileUse use,
                  TAncillaryLists& lists, std::unique_ptr<TThesaur>& thesaurus) {
  if (!HasTheExtension(file)) return UsageError("FILE must be a .the file: " + file);
  const std::string base = ThesaurusBaseName(file);
  // The file TThesaur opens: FILE itself, or the same name with the extension in another case.
  const std::string path = ThesaurusFileName(base);
  // The overloads that take an error code are used so that a path that cannot be examined gives
  // false instead of an exception.
  std::error_code error;
  if (fs::is_directory(path, error)) return FailOn(file, "is a folder");
  const bool exists = fs::exists(path, error);
  // On a file system that ignores letter case both names lead to one file, and equivalent lets it
  // pass. Where they are two files, going on would open a file other than the one named.
  if (file != path && fs::exists(file, error) && !fs::equivalent(file, path, error))
    return FailOn(file, "the same name with another letter case (" + path + ") would be opened");
  // The check comes before the opening, as only a command that writes may create the file.
  if (!exists && use == TFileUse::Read) return FailOn(file, "no such file");
  // The lists are loaded before the thesaurus is constructed, so an unreadable list ends the
  // command before a missing file could be created.
  if (!LoadWordLists(args, lists)) return 1;
  try {
    thesaurus = std::make_unique<TThesaur>(base, prompter, lists, AccessFor(use));
  } catch (const EIDBOpenError& open) {
    return FailOn(path, std::string(open.what()) + " (" + std::strerror(open.ErrorCode) + ")");
  }
  return 0;
}

int WithThesaurus(const std::string& file, const TArgs& args, TPrompter& prompter, TFileUse use,
                  const TThesaurusBody& body) {
  // In a script the thesaurus is already open, so `file` and `prompter` are not used on this path.
  if (TScriptThesaurus* script = TScriptThesaurus::Running())
    return script->RunLine(args, use, body);
  // Declared before the thesaurus so that it is destroyed after it, because the thesaurus needs
  // its lists for as long as it lives.
  TAncillaryLists lists;
  std::unique_ptr<TThesaur> thesaurus;
  if (const int status = OpenThesaurus(file, args, prompter, use, lists, thesaurus)) return status;
  return RunOnFile(*thesaurus, use, [&] { return body(*thesaurus); });
}

std::string TypedTerm(const std::string& argument) {
  // The cut at 255 bytes comes before the folding, so it counts the bytes of the text as
  // FromConsole gives it.
  std::string term = FromConsole(argument).substr(0, 255);
  FoldTypedTerm(term);
  return term;
}

int Refuse(const std::string& message) {
  PrintError(message);
  return 1;
}

void PrintLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + ToConsole(field);
  std::cout << line << '\n';
}

std::optional<long> ParseNumber(const std::string& text, long low, long high) {
  // `digits` is where the digits start, so a lone "-" and an empty text are both refused for
  // having none. "+5" is refused because only a minus sign is skipped, while "007" gives 7.
  const size_t digits = text.starts_with('-') ? 1 : 0;
  // The limit of 12 characters keeps the value within a 64-bit long, so that stol does not throw
  // for a number that is too large.
  if (text.size() == digits || text.size() > 12 ||
      text.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  const long value = std::stol(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int16_t> ParseLinktype(const TThesaur& thesaurus, const std::string& argument) {
  // A text of digits is taken as a number and is not tried as a mnemonic: "300" is refused as out
  // of range. "-1" has a character that is no digit and is looked up as a mnemonic.
  if (!argument.empty() && argument.find_first_not_of("0123456789") == std::string::npos) {
    if (const auto number = ParseNumber(argument, 0, 255)) return static_cast<int16_t>(*number);
    Refuse("a linktype is a number from 0 to 255: " + argument);
    return std::nullopt;
  }
  // A result of 0 means that no linktype has this mnemonic, so linktype 0 can be given only as a
  // number.
  if (const int16_t linktype = thesaurus.LinktypeOfMnemonic(FromConsole(argument)); linktype != 0)
    return linktype;
  Refuse("no linktype has the mnemonic \"" + argument + "\"");
  return std::nullopt;
}

}  // namespace ravo::cli
