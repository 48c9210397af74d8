// The input boxes of the explosion and standardization thresholds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Prompter.h"

namespace ravo {

// What a threshold text gives: an integer above 0 replaces `current`; 0 and negative ones leave
// it. Nothing for text that is not an integer (the caller shows NotAnIntegerMessage).
std::optional<int> ApplyThresholdText(std::string_view text, int current);

// Asks for a threshold with `caption` and "Value:", starting from `current`; the new value, or
// `current` when cancelled, 0 or negative. Text that is not an integer shows the conversion error
// and keeps `current`.
int PromptThreshold(TPrompter& prompter, const std::string& caption, int current);

inline constexpr const char* kExplosionThresholdCaption = "Ravo32 explosion threshold";
inline constexpr const char* kStandardizationThresholdCaption = "Ravo32 standardization threshold";

}  // namespace ravo
