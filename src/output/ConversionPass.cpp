// RunConversionPass: windows, the pass, and completing the new file.
#include "output/ConversionPass.h"

#include <stdexcept>

namespace ravo {

bool RunConversionPass(TTextLines& lines, TNewThesaurusFile& target, TBulkWriter& writer,
                       const TConversionSteps& steps, const std::string& settingsPath,
                       TPrompter& prompter, TConversionReport& report,
                       const TAncillaryLists& wordLists) {
  report.Begin(target.Path());
  report.AppendText("Creating thesaurus from file\r\n");
  try {
    TStringPairList linktypes;
    {
      TBusyScope busy(prompter);
      TProgressScope progressWindow(prompter, 100);
      TReadProgress progress(lines.Size());
      writer.BeginBulkFile();
      int shown = -1;
      std::string line;
      size_t length = 0;
      while (lines.Next(line, length)) {
        const int position = progress.Advance(length);
        // The window repaints only when the position changes.
        if (steps.Line(line) && position != shown) {
          prompter.SetProgress(position);
          shown = position;
        }
      }
      linktypes = steps.End();
    }
    target.Complete(writer, linktypes, settingsPath, prompter, wordLists);
  } catch (const std::runtime_error& error) {
    report.End();
    prompter.Message(TMsgKind::Error, "", error.what(), TMsgButtons::OK);
    return false;
  }
  report.End();
  return true;
}

}  // namespace ravo
