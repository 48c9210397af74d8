// `ravo run FILE [SCRIPT | -]`: the commands of a script, one a line, on one open thesaurus.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "ScriptThesaurus.h"
#include "ThesaurusCli.h"

namespace ravo::cli {
namespace {

constexpr const char* kRunUsage =
    "FILE [SCRIPT | -] [--keep-going | --atomic] [--stoplist PATH] [--suffixes PATH]";

// The words of a script line: separated by spaces or tabs; double quotes group blanks into a
// word, "" alone is an empty word and, inside quotes, two double quotes stand for one. Nothing
// else is special. Nothing when a double quote is not closed.
std::optional<std::vector<std::string>> LineWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        word += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '"')
        quoted = true;
      else
        word += c;
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  return words;
}

// The script's lines, split at LF with a CR before it dropped; false when it cannot be read.
bool ReadScript(const std::string& script, std::vector<std::string>& lines) {
  std::ifstream file;
  if (script != "-") {
    file.open(script, std::ios::binary);
    if (!file) return false;
  }
  std::istream& in = script == "-" ? std::cin : file;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return !in.bad();
}

// Runs one script line on the script's thesaurus and returns its status (0 when it worked).
int RunLine(const std::vector<TCommand>& commands, const std::string& file, const std::string& line,
            TConsolePrompter& prompter) {
  const std::optional<std::vector<std::string>> words = LineWords(line);
  if (!words) return UsageError("a double quote is not closed");
  size_t nameWords = 0;
  const TCommand* command = FindCommand(commands, *words, nameWords);
  if (!command) return UsageError("unknown command '" + words->front() + "'");
  if (!command->InScripts)
    return UsageError(command->Name +
                      " does not run in a script: only the commands on the script's thesaurus do");
  std::vector<std::string> arguments = {file};
  arguments.insert(arguments.end(), words->begin() + static_cast<long>(nameWords), words->end());
  try {
    return command->Run(arguments, prompter);
  } catch (const std::exception& error) {
    PrintError(error.what());
    return 1;
  }
}

int Run(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}), {"keep-going", "atomic"});
  if (const int status = LineStatus(args, 1, 2, "run", kRunUsage)) return status;
  if (args.Has("keep-going") && args.Has("atomic"))
    return UsageError("--atomic undoes the whole script at the first failure: no --keep-going");
  const std::string& file = args.Positional()[0];
  const std::string script = args.Positional().size() == 2 ? args.Positional()[1] : "-";
  const std::string place = script == "-" ? "standard input" : script;
  std::vector<std::string> lines;
  if (!ReadScript(script, lines)) return Refuse(place + ": cannot read the script");

  const std::vector<TCommand> commands = AllCommands();
  TScriptThesaurus thesaurus(file, args, prompter);
  if (thesaurus.Status() != 0) return thesaurus.Status();
  const bool atomic = args.Has("atomic");
  if (atomic) thesaurus.BeginScriptUnit();
  bool anyFailed = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t first = lines[i].find_first_not_of(" \t");
    if (first == std::string::npos || lines[i][first] == '#') continue;
    SetMessagePlace(place + ":" + std::to_string(i + 1) + ": ");
    const int status = RunLine(commands, file, lines[i], prompter);
    SetMessagePlace("");
    if (status == 0) continue;
    anyFailed = true;
    if (!args.Has("keep-going")) break;
  }
  if (atomic) thesaurus.EndScriptUnit(!anyFailed);
  std::cout.flush();
  return anyFailed ? 1 : 0;
}

const TCommandGroup kRunCommand(
    50, {{"run", kRunUsage,
          "runs the script's lines (standard input without SCRIPT or with -) on FILE, opened "
          "once: each line is a command and its arguments without FILE, quoted as in "
          "samples/sample-thesaurus.txt, # starts a comment line; each line is one unit of the "
          "file, all or nothing even when the run is killed; a line that fails is undone "
          "and stops the run, or with --keep-going is reported and the run goes on; with "
          "--atomic the whole script is one unit, undone when a line fails; exit status "
          "1 when any line failed",
          Run}});

}  // namespace
}  // namespace ravo::cli
