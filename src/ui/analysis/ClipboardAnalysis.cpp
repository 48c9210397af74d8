// The clipboard analysis commands on the system clipboard.
#include "ui/analysis/ClipboardAnalysis.h"

#include <QClipboard>
#include <QGuiApplication>

#include "analysis/ClipboardReferences.h"
#include "platform/Clock.h"
#include "ui/WidgetText.h"

namespace ravo {

TAnalysisState::TAnalysisState(TPrompter& prompter) : Explosion(prompter, SystemClock()) {}

void RunClipboardAnalysis(TRemoteAction action, TThesaur& thesaurus, TAnalysisState& state,
                          TPrompter& prompter) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  std::string text = ToCp1252(clipboard->text());
  text.resize(std::min(text.find('\0'), text.size()));
  std::string result;
  switch (action) {
    case TRemoteAction::EnrichWeightedStems:
      result = EnrichWeightedStems(state.Explosion, thesaurus, text);
      break;
    case TRemoteAction::ClipboardReferences:
      result = ClipboardReferences(thesaurus, text);
      break;
    case TRemoteAction::Standardize:
      result = StandardizeText(thesaurus, text, state.StandardizationThreshold);
      break;
    case TRemoteAction::SuggestTerms:
      result = SuggestTerms(thesaurus, text, state.StandardizationThreshold, prompter);
      break;
    default:
      return;
  }
  clipboard->setText(FromCp1252(result));
}

}  // namespace ravo
