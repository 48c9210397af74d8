// Threshold input: the prompt and the rule for what its text does.
#include "analysis/ThresholdPrompts.h"

#include "analysis/AnalysisText.h"

namespace ravo {

std::optional<int> ApplyThresholdText(std::string_view text, int current) {
  const std::optional<int> value = ParseInteger(text);
  if (!value) return std::nullopt;
  return *value > 0 ? *value : current;
}

int PromptThreshold(TPrompter& prompter, const std::string& caption, int current) {
  std::string text = std::to_string(current);
  if (!prompter.InputQuery(caption, "Value:", text)) return current;
  if (const std::optional<int> value = ApplyThresholdText(text, current)) return *value;
  prompter.Message(TMsgKind::Error, "", NotAnIntegerMessage(text), TMsgButtons::OK);
  return current;
}

}  // namespace ravo
