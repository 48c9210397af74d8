// TTheSpeForm: the speller on the installed dictionary, and the two spell-check runs.
#include "ui/analysis/TTheSpeForm.h"

#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <optional>

#include "analysis/HunspellSpeller.h"
#include "analysis/SpellCheck.h"
#include "ui/Travoform.h"

namespace ravo {

namespace {

// Loads the spelling engine when the window is built and runs the heading and note checks on the
// open thesaurus. A missing dictionary gives a warning and a null engine, which is still handed to
// the speller. Both checks go through Run, which refreshes the main window whether the check
// returns or throws.
std::unique_ptr<TSpellEngine> LoadEngine(const std::string& dictionary, TPrompter& prompter) {
  const std::optional<std::string> base = FindDictionary(dictionary);
  std::unique_ptr<TSpellEngine> engine = base ? LoadHunspellEngine(*base) : nullptr;
  if (!engine) prompter.Message(TMsgKind::Warning, "", kSpellerNotCreated, TMsgButtons::OK);
  return engine;
}

}  // namespace

std::string TTheSpeForm::PersonalWordsPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) return "";
  return QFile::encodeName(folder + QStringLiteral("/personal-words.txt")).toStdString();
}

// SpellDialog must be declared before VSSpell1, as it is in the header: members are built in that
// order, and the speller is given a reference to the dialog. Destruction runs the other way, so
// the speller goes first.
TTheSpeForm::TTheSpeForm(Travoform& main, QWidget* parent, const std::string& dictionary)
    : QWidget(parent, Qt::Window),
      SpellDialog(std::make_unique<TMisspeltWordDialog>(main.Prompter(), &main)),
      VSSpell1(LoadEngine(dictionary, main.Prompter()), *SpellDialog,
               TPersonalWords(PersonalWordsPath())),
      main_(main) {
  setObjectName(QStringLiteral("TheSpeForm"));
  setWindowTitle(QStringLiteral("TheSpeForm"));
}

template <typename Check>
void TTheSpeForm::Run(Check check) {
  TThesaur* thesaurus = main_.Thesaurus();
  // With no thesaurus open, or one that cannot be written, the command does nothing.
  if (thesaurus == nullptr || !main_.IsWritable()) return;
  const auto showResult = [this] {
    main_.FillTermsList();
    main_.ShowReferences();
    main_.RefreshPreview();
  };
  try {
    check(*thesaurus);
  } catch (...) {
    showResult();  // what the run changed before it failed is shown all the same
    throw;
  }
  showResult();
}

void TTheSpeForm::SpellCheckHeadingsClick() {
  Run([this](TThesaur& thesaurus) {
    CheckHeadings(thesaurus, VSSpell1, main_.Prompter(), main_.HeadTerm);
  });
}

void TTheSpeForm::SpellCheckNotesClick() {
  Run([this](TThesaur& thesaurus) { CheckNotes(thesaurus, VSSpell1, main_.Prompter()); });
}

}  // namespace ravo
