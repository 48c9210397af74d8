// The clipboard analysis commands on the system clipboard.
#include "ui/analysis/ClipboardAnalysis.h"

#include <QClipboard>
#include <QGuiApplication>

#include "analysis/ClipboardReferences.h"
#include "platform/Clock.h"
#include "ui/WidgetText.h"

namespace ravo {

TAnalysisState::TAnalysisState(TPrompter& prompter) : Explosion(prompter, SystemClock()) {}

// Only the weighted stems use the explosion lists in `state`. Standardize and Suggest terms share
// its threshold, so a change to that value affects both, while References depends on the thesaurus
// and the text alone.
std::string AnalyseText(TRemoteAction action, TThesaur& thesaurus, TAnalysisState& state,
                        TPrompter& prompter, const std::string& text) {
  switch (action) {
    case TRemoteAction::EnrichWeightedStems:
      return EnrichWeightedStems(state.Explosion, thesaurus, text);
    case TRemoteAction::ClipboardReferences:
      return ClipboardReferences(thesaurus, text);
    case TRemoteAction::Standardize:
      return StandardizeText(thesaurus, text, state.StandardizationThreshold);
    case TRemoteAction::SuggestTerms:
      return SuggestTerms(thesaurus, text, state.StandardizationThreshold, prompter);
    default:
      return "";
  }
}

void RunClipboardAnalysis(TRemoteAction action, TThesaur& thesaurus, TAnalysisState& state,
                          TPrompter& prompter) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  std::string text = ToCp1252(clipboard->text());
  // find gives npos when there is no zero byte, and min then keeps the full length. For the five
  // bytes "ab", zero, "cd" it gives 2, which leaves "ab".
  text.resize(std::min(text.find('\0'), text.size()));
  clipboard->setText(FromCp1252(AnalyseText(action, thesaurus, state, prompter, text)));
}

}  // namespace ravo
