// The "Unknown mnemonic" question of the imports: which linktype a tag or mnemonic stands for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Prompter.h"

namespace ravo {

// Gives the linktype for a mnemonic the thesaurus does not know; 0 skips its links.
using TLinktypeAsker = std::function<int16_t(const std::string& mnemonic)>;

// The linktype an answer names: a whole number from 1 to 255; anything else is 0.
int16_t LinktypeFromAnswer(const std::string& answer);

// Asks with the input box "Unknown mnemonic", prompt "Linktype for " + the mnemonic in quotation
// marks, default "0".
int16_t AskUnknownMnemonic(TPrompter& prompter, const std::string& mnemonic);

}  // namespace ravo
