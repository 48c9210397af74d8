// Hexadecimal text for the keys and data of the idb commands: parsed from arguments, printed back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravo::cli {

// The bytes that `hex` spells, two digits a byte in either case; nullopt for an odd number of
// digits or any other character.
std::optional<std::string> FromHex(std::string_view hex);

// The bytes as hexadecimal, two lower-case digits a byte, no spaces.
std::string ToHex(std::string_view bytes);

}  // namespace ravo::cli
