// THunspellEngine: the spelling engine over a Hunspell dictionary.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Speller.h"

namespace ravo {

// The dictionary base (path without ".aff"/".dic") to load: `base` when given, else the
// installed dictionary of the user's language (LC_ALL, LC_MESSAGES or LANG, e.g. de_DE), else
// en_US; nothing when neither is installed.
std::optional<std::string> FindDictionary(const std::string& base = "");

// The engine on the dictionary at `base`, or nullptr when its files cannot be read.
std::unique_ptr<TSpellEngine> LoadHunspellEngine(const std::string& base);

}  // namespace ravo
