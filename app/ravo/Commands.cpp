// The command table and the argument splitter shared by every command group.
#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace ravo::cli {
namespace {

// How many leading words of `words` spell `name` (words separated by single spaces); 0 when
// they do not.
size_t NameWords(std::string_view name, const std::vector<std::string>& words) {
  size_t count = 0;
  for (; count < words.size(); ++count) {
    // For the name "export ascii" and the words export, ascii, a.the: the blank is at 6, export
    // matches and seven characters are dropped; then ascii reaches the end of the name and 2 is
    // returned.
    const size_t end = std::min(name.find(' '), name.size());
    if (name.substr(0, end) != words[count]) return 0;
    if (end == name.size()) return count + 1;
    name.remove_prefix(end + 1);
  }
  // The words ran out before the name did, as when export is typed alone for "export ascii".
  return 0;
}

std::string& MessagePlace() {
  static std::string place;
  return place;
}

}  // namespace

TArgs::TArgs(const std::vector<std::string>& words, const std::vector<std::string>& valued,
             const std::vector<std::string>& flags) {
  // Flags are looked up before valued options, so a name in both lists would be taken as a flag.
  auto listed = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 2 && word.compare(0, 2, "--") == 0) {
      const std::string name = word.substr(2);
      if (listed(flags, name)) {
        // A flag is stored with an empty value, which is enough for Has to find it.
        options_.emplace_back(name, "");
        continue;
      }
      if (!listed(valued, name)) {
        // Parsing stops at the first error, leaving the lists partly filled; Error() has to be
        // looked at before they are used.
        error_ = "unknown option --" + name;
        return;
      }
      if (i + 1 >= words.size()) {
        error_ = "option --" + name + " needs a value";
        return;
      }
      // The next word is taken whatever it looks like, so a value may itself begin with two
      // dashes.
      options_.emplace_back(name, words[++i]);
    } else {
      positional_.push_back(word);
    }
  }
}

bool TArgs::Has(const std::string& name) const {
  return std::any_of(options_.begin(), options_.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::string TArgs::Value(const std::string& name, const std::string& fallback) const {
  // The search runs from the back, so the last value wins when an option is repeated; Values
  // returns them all.
  for (auto it = options_.rbegin(); it != options_.rend(); ++it)
    if (it->first == name) return it->second;
  return fallback;
}

std::vector<std::string> TArgs::Values(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [option, value] : options_)
    if (option == name) values.push_back(value);
  return values;
}

std::vector<TRegisteredGroup>& RegisteredGroups() {
  // A static inside the function is built on first use, so groups in other source files can
  // register during static initialization in whatever order those files are initialized.
  static std::vector<TRegisteredGroup> groups;
  return groups;
}

TCommandGroup::TCommandGroup(int order, std::vector<TCommand> commands) {
  RegisteredGroups().push_back({order, std::move(commands)});
}

std::vector<TCommand> AllCommands() {
  // This is a copy, so sorting leaves the registry as it was. The sort is stable: groups of equal
  // order stay in the order they registered.
  auto groups = RegisteredGroups();
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.Order < b.Order; });
  std::vector<TCommand> commands;
  for (const auto& group : groups)
    commands.insert(commands.end(), group.Commands.begin(), group.Commands.end());
  return commands;
}

const TCommand* FindCommand(const std::vector<TCommand>& commands,
                            const std::vector<std::string>& words, size_t& nameWords) {
  const TCommand* chosen = nullptr;
  nameWords = 0;
  for (const TCommand& command : commands) {
    // Only a longer match replaces the choice, so the first command wins a tie. The pointer
    // returned points into commands and is valid only while that vector is unchanged.
    if (const size_t matched = NameWords(command.Name, words); matched > nameWords) {
      chosen = &command;
      nameWords = matched;
    }
  }
  return chosen;
}

void SetMessagePlace(std::string place) {
  MessagePlace() = std::move(place);
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "ravo: %s%s\n", MessagePlace().c_str(), message.c_str());
}

int UsageError(const std::string& message) {
  PrintError(message);
  return 2;
}

}  // namespace ravo::cli
