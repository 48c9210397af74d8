// TTheSpeForm: the small hidden window that holds the speller of the program run.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "analysis/Speller.h"
#include "ui/analysis/TMisspeltWordDialog.h"

namespace ravo {

class Travoform;

// Never shown. It loads the spelling dictionary once, at start-up, with the words of the
// personal word list; without a dictionary it warns and the program goes on, and the two runs
// then only warn. Each run changes the open thesaurus as one command and leaves the main
// window showing the result, the heading following its correction.
class TTheSpeForm : public QWidget {
 public:
  // The personal word list's file, "personal-words.txt" in the user's data folder of the
  // program; empty when there is none.
  static std::string PersonalWordsPath();

  // `dictionary` is the base path of the Hunspell dictionary; empty: the user's language, else
  // en_US. `main` must outlive the window.
  explicit TTheSpeForm(Travoform& main, QWidget* parent = nullptr,
                       const std::string& dictionary = "");

  // Other > Spellcheck > Headings and Notes.
  void SpellCheckHeadingsClick();
  void SpellCheckNotesClick();

  // Modal over the main window, whose child it is; it goes with this window.
  const std::unique_ptr<TMisspeltWordDialog> SpellDialog;
  TSpeller VSSpell1;

 private:
  // Runs `check` on the open, writable thesaurus, then shows the terms and the heading anew.
  template <typename Check>
  void Run(Check check);

  Travoform& main_;
};

}  // namespace ravo
