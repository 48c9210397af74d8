// The thesaurus command families, gathered into one group of the command table.
#pragma once

#include <vector>

#include "Commands.h"

namespace ravo::cli {

std::vector<TCommand> TermCommands();      // add, delete, link, unlink, show, terms
std::vector<TCommand> LinktypeCommands();  // linktype, linktypes, keyword, incompatible
std::vector<TCommand> SettingsCommands();  // settings, format

}  // namespace ravo::cli
