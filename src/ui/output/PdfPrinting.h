// Printing the thesaurus into a PDF file without a window: what `ravo print` runs.
#pragma once

#include <string>

#include "output/Printing.h"

namespace ravo {

enum class TPaper { A4, Letter };

// Prints as the desktop program's "&Print..." does onto `paper` and writes the PDF to `path`,
// which appears complete or not at all (ReplaceFile; its EInOutError names the path and the
// system's error; a read error of the thesaurus during the run leaves it unwritten, with an
// EInOutError saying so). Runs Qt on the offscreen platform when QT_QPA_PLATFORM is unset and no
// application exists yet. Returns the margins: when they leave no room the PDF has one blank page.
TPrintMargins PrintToPdf(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter,
                         TPaper paper, const std::string& path);

}  // namespace ravo
