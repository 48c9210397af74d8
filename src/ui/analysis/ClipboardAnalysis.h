// The clipboard analysis commands of the main window: the analysis state it keeps for the run,
// and running a command on the system clipboard's text.
#pragma once

#include <string>

#include "analysis/Explosion.h"
#include "analysis/Standardize.h"
#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"
#include "ui/RemoteMessages.h"

namespace ravo {

// What the analysis keeps from start-up to the end of the program: the one set of explosion
// lists with their settings, and the standardization threshold.
struct TAnalysisState {
  explicit TAnalysisState(TPrompter& prompter);
  TExplosion Explosion;
  int StandardizationThreshold = kDefaultStandardizationThreshold;
};

// The result of Enrich weighted stems, References, Standardize or Suggest terms (as `action`
// names) on `text`; empty for other actions.
std::string AnalyseText(TRemoteAction action, TThesaur& thesaurus, TAnalysisState& state,
                        TPrompter& prompter, const std::string& text);

// Runs Enrich weighted stems, References, Standardize or Suggest terms (as `action` names) on the
// clipboard's text, which ends at its first zero byte as on Windows, and puts the result on the
// clipboard. Other actions do nothing.
void RunClipboardAnalysis(TRemoteAction action, TThesaur& thesaurus, TAnalysisState& state,
                          TPrompter& prompter);

}  // namespace ravo
