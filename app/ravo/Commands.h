// The command table of the `ravo` tool: each command group registers its commands here.
#pragma once

#include <string>
#include <vector>

#include "platform/ConsolePrompter.h"

namespace ravo::cli {

// Arguments after the command's own words, split into positionals and "--name [value]" options.
class TArgs {
 public:
  // `valued` lists the options that take a value and `flags` those that take none; any other
  // "--name" is an error. A word "--" ends the options: every later word is a positional, so that
  // a note may begin with "--".
  TArgs(const std::vector<std::string>& words, const std::vector<std::string>& valued,
        const std::vector<std::string>& flags = {});

  const std::vector<std::string>& Positional() const { return positional_; }
  bool Has(const std::string& name) const;
  // The value of a valued option, or `fallback` when it was not given.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  // Every value of an option that may be given more than once, in the order given.
  std::vector<std::string> Values(const std::string& name) const;
  // Unknown flags and valued options without a value; empty when the line is well formed.
  const std::string& Error() const { return error_; }

 private:
  std::vector<std::string> positional_;
  std::vector<std::pair<std::string, std::string>> options_;
  std::string error_;
};

// A command runs with the words after its name and returns the exit status. It writes results to
// standard output and errors to standard error (through the prompter where core code reports).
using TCommandFn = int (*)(const std::vector<std::string>& words, TConsolePrompter& prompter);

struct TCommand {
  std::string Name;   // the words that select it, e.g. "idb add"
  std::string Usage;  // the arguments, e.g. "FILE KEY [--data TEXT | --data-hex HEX]"
  std::string Help;   // one line saying what it does
  TCommandFn Run;
  bool InScripts = false;  // runs on the open thesaurus of `ravo run`, one line of its script
};

// Registers a group of commands; `order` places the group in the help listing.
struct TCommandGroup {
  TCommandGroup(int order, std::vector<TCommand> commands);
};

struct TRegisteredGroup {
  int Order;
  std::vector<TCommand> Commands;
};
std::vector<TRegisteredGroup>& RegisteredGroups();

// Every registered command, in the order of the help listing.
std::vector<TCommand> AllCommands();
// The command whose name matches the most leading words of `words` ("idb add" before "idb"), and
// how many words its name has; nullptr when none matches.
const TCommand* FindCommand(const std::vector<TCommand>& commands,
                            const std::vector<std::string>& words, size_t& nameWords);

// Prints "ravo: " + message on standard error; inside `ravo run` the place of the script line
// that is running comes first ("ravo: SCRIPT:LINE: message").
void PrintError(const std::string& message);
// The place that PrintError puts before its message, e.g. "build.txt:12: "; empty outside a
// script.
void SetMessagePlace(std::string place);

// Prints the error as PrintError does and returns the exit status 2 of a usage error.
int UsageError(const std::string& message);

}  // namespace ravo::cli
