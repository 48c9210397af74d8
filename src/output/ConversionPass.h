// RunConversionPass: the one pass that both conversions make over their input.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "output/ConversionReport.h"
#include "output/NewThesaurusFile.h"
#include "output/TextLines.h"

namespace ravo {

struct TConversionSteps {
  // Reads the input, its lines through ReadWithProgress.
  std::function<void()> Read;
  // Ends the input (the last record) and gives the linktype table of the new file.
  std::function<TStringPairList()> End;
};

// Shows the bulk writer window over the pass, writes the file through `writer`, completes `target`
// (with the settings of `settingsPath` when not empty), sets result.Made and gives the path to
// `report`'s Made once the window is hidden; then, when lines were discarded, shows the
// information `errorsFound`. When reading or writing fails: the error's message, and nothing
// replaced.
void RunConversionPass(TNewThesaurusFile& target, TBulkWriter& writer,
                       const TConversionSteps& steps, const std::string& settingsPath,
                       const char* errorsFound, TConversionResult& result, TPrompter& prompter,
                       TConversionReport& report, const TAncillaryLists& wordLists);

}  // namespace ravo
