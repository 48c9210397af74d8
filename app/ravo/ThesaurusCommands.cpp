// Registers the thesaurus commands in the command table, in the order the help lists them; each
// of them also runs as a line of `ravo run`.
#include "ThesaurusCommands.h"

namespace ravo::cli {
namespace {

std::vector<TCommand> AllThesaurusCommands() {
  std::vector<TCommand> commands = TermCommands();
  for (auto family : {LinktypeCommands, SettingsCommands}) {
    std::vector<TCommand> more = family();
    commands.insert(commands.end(), more.begin(), more.end());
  }
  for (TCommand& command : commands) command.InScripts = true;
  return commands;
}

const TCommandGroup kThesaurusCommands(30, AllThesaurusCommands());

}  // namespace
}  // namespace ravo::cli
