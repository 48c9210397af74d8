// Tests of which action each remote message and command runs, with and without a thesaurus.
#include "ui/RemoteMessages.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace ravo {
namespace {

using A = TRemoteAction;

struct TRemoteCase {
  unsigned number;
  A whenOpen;
  A whenNoneOpen;
};

template <std::size_t N>
void ExpectActions(TRemoteAction (*action)(unsigned, bool), const TRemoteCase (&cases)[N]) {
  for (const TRemoteCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(action(c.number, true), c.whenOpen);
    EXPECT_EQ(action(c.number, false), c.whenNoneOpen);
  }
}

TEST(RemoteMessages, MessagesRunTheirActionInEachState) {
  const TRemoteCase cases[] = {
      {0x0401, A::EnrichWeightedStems, A::None},
      {0x0402, A::PasteAll, A::None},
      {0x0403, A::ClipboardReferences, A::EmptyClipboard},
      {0x0404, A::Standardize, A::None},
      {0x0405, A::SuggestTerms, A::EmptyClipboard},
      {0x0406, A::GraphicsTerm, A::GraphicsTerm},
      // Neighbours of the range, and command identifiers sent as messages.
      {0, A::None, A::None},
      {0x0400, A::None, A::None},
      {0x0407, A::None, A::None},
      {0x10402, A::None, A::None},
      {189, A::None, A::None},
  };
  ExpectActions(MessageAction, cases);
}

TEST(RemoteMessages, CommandsRunOnlyWithAThesaurusOpen) {
  const TRemoteCase cases[] = {
      {189, A::PasteAll, A::None},
      {190, A::ClipboardReferences, A::None},
      {191, A::EnrichWeightedStems, A::None},
      {193, A::Standardize, A::None},
      // Identifiers around them, and message numbers sent as commands.
      {188, A::None, A::None},
      {192, A::None, A::None},
      {194, A::None, A::None},
      {0x0402, A::None, A::None},
      {0x0403, A::None, A::None},
  };
  ExpectActions(CommandAction, cases);
}

}  // namespace
}  // namespace ravo
