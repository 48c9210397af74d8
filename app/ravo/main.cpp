// ravo: the command-line tool on the core libraries; it picks a command from the table and runs it.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"

namespace {

using ravo::cli::TCommand;

// Gathers the registered command groups into one list, picks the command that the typed words name
// and runs it with the words left over. Groups are sorted by their Order, and the stable sort
// keeps groups of equal Order as they were registered; help and lookup both follow that list. The
// command's status becomes the exit status.
std::vector<TCommand> AllCommands() {
  auto groups = ravo::cli::RegisteredGroups();
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.Order < b.Order; });
  std::vector<TCommand> commands;
  for (const auto& group : groups)
    commands.insert(commands.end(), group.Commands.begin(), group.Commands.end());
  return commands;
}

// Splits at white space, so the name "idb add" gives two words that can be compared with two
// separate arguments.
std::vector<std::string> Words(const std::string& name) {
  std::istringstream in(name);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void PrintHelp(const std::vector<TCommand>& commands) {
  std::printf(
      "ravo: the Ravo32 thesaurus tool\n"
      "\n"
      "Usage: ravo COMMAND ARGUMENTS...\n"
      "KEY is taken as text, or as hexadecimal with --key-hex.\n"
      "\n"
      "Commands:\n");
  for (const TCommand& command : commands) {
    std::printf("  ravo %s %s\n", command.Name.c_str(), command.Usage.c_str());
    std::printf("      %s\n", command.Help.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<TCommand> commands = AllCommands();
  // Help that was asked for is a success. A call without arguments prints the same text but
  // returns 2, so that a script notices the incomplete command. Testing for empty first also keeps
  // args[0] from being read when there is none.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(commands);
    return args.empty() ? 2 : 0;
  }
  // The command whose name matches the most leading words wins ("idb add" before "idb").
  const TCommand* chosen = nullptr;
  size_t chosenWords = 0;
  for (const TCommand& command : commands) {
    const std::vector<std::string> words = Words(command.Name);
    // The first test keeps std::equal from reading past the end of args. The second skips names no
    // longer than the best match, so of two equal names the earlier one stays chosen.
    if (words.size() > args.size() || words.size() <= chosenWords) continue;
    if (std::equal(words.begin(), words.end(), args.begin())) {
      chosen = &command;
      chosenWords = words.size();
    }
  }
  if (!chosen) return ravo::cli::UsageError("unknown command '" + args[0] + "'; see ravo --help");

  ravo::TConsolePrompter prompter;
  try {
    // The words of the name are left out: for "idb add x", matched by "idb add", chosenWords is 2
    // and the command gets just "x".
    return chosen->Run(
        std::vector<std::string>(args.begin() + static_cast<long>(chosenWords), args.end()),
        prompter);
  } catch (const std::exception& error) {
    // An exception that leaves the command ends here as one line on standard error and status 1.
    std::fprintf(stderr, "ravo: %s\n", error.what());
    return 1;
  }
}
