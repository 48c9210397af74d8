// RunConversionPass: windows, the pass, and completing the new file.
#include "output/ConversionPass.h"

#include <stdexcept>

namespace ravo {

// Drives a conversion from a created target to a finished file. Reading fills the writer, ending
// the input yields the linktypes, and completing the target comes last, all in one guarded
// sequence. A std::runtime_error in any step closes the report, shows the message and returns
// before result.Made is set.
void RunConversionPass(TNewThesaurusFile& target, TBulkWriter& writer,
                       const TConversionSteps& steps, const std::string& settingsPath,
                       const char* errorsFound, TConversionResult& result, TPrompter& prompter,
                       TConversionReport& report, const TAncillaryLists& wordLists) {
  report.Begin(target.Path());
  report.AppendText("Creating thesaurus from file\r\n");
  try {
    TStringPairList linktypes;
    writer.BeginBulkFile();
    steps.Read();
    // Taken only after Read, because the delimited conversion adds mnemonics to this table as its
    // lines come in.
    linktypes = steps.End();
    target.Complete(writer, linktypes, settingsPath, prompter, wordLists);
  } catch (const std::runtime_error& error) {
    report.End();
    prompter.Message(TMsgKind::Error, "", error.what(), TMsgButtons::OK);
    return;
  }
  report.End();
  result.Made = true;
  report.Made(target.Path());
  if (result.Discarded > 0)
    prompter.Message(TMsgKind::Information, "", errorsFound, TMsgButtons::OK);
}

}  // namespace ravo
