// The remote clipboard analysis commands, run on the main window with and without a thesaurus.
#include "ui/analysis/ClipboardAnalysis.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "UiTest.h"
#include "ui/QtPrompter.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

// Provides a main window whose commands read the clipboard and write their result back to it. No
// thesaurus is opened here, so that each test decides whether there is one.
class ClipboardAnalysis : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    // Only linktype 4, from CAT to FELINE, gets a weight. The BT link from DOGS to ANIMALS has
    // none, which lets the tests tell weighted links from plain ones.
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetMnemonic(1, "BT");
      thesaurus.SetMnemonic(2, "NT");
      thesaurus.SetReciprocal(4, 5);
      thesaurus.SetWeight(4, 100);
      thesaurus.AddTerm("CAT");
      thesaurus.SetLink(4, "CAT", "FELINE");
      thesaurus.SetLink(1, "DOGS", "ANIMALS");
    });
    windows_.ravoform = &main_;
    prompter_.SetProgressWindow(&progress_);
  }
  static void SetClipboard(const std::string& text) {
    // The length is passed explicitly so that a zero byte within the text reaches the clipboard.
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(text.data(), static_cast<int>(text.size())));
  }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

  TRavoWindows windows_;
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
};

TEST_F(ClipboardAnalysis, EachRemoteNumberRunsItsCommandOnTheClipboardText) {
  main_.OpenThesaurus(SamplePath());
  // The message flag picks the route, HandleMessage or HandleCommand. In the first row "cats" is
  // matched to CAT, whose link of weight 100 leads to FELINE, and the plural is carried over as
  // "felines". In the third row cat counts as FELINE too, which makes 2. In the last row "x" is no
  // number, and the term comes out with 100.
  const struct {
    bool message;
    unsigned number;
    std::string text;
    const char* result;
  } cases[] = {
      {true, 0x0404, "The cats sat.", "The felines sat."},
      {false, 193, std::string("Cats\0sat", 8), "Felines"},  // the text ends at its zero byte
      {true, 0x0405, "cat and feline", "FELINE\t2\r\n"},
      {true, 0x0403, "dogs", "ANIMALS\tNT\tDOGS\r\n"},
      {false, 190, "animals", "DOGS\tBT\tANIMALS\r\n"},
      {true, 0x0401, "100\tcat", "100\tCAT\r\n100\tFELINE\r\n"},
      {false, 191, "x\tdogs", "100\tDOGS\r\n"},  // BT has no weight: nothing spreads
  };
  for (const auto& c : cases) {
    // The clipboard is both input and output, so it has to be set anew for each row.
    SetClipboard(c.text);
    if (c.message)
      main_.HandleMessage(c.number);
    else
      main_.HandleCommand(c.number);
    EXPECT_EQ(Clipboard(), c.result) << c.number;
  }
}

TEST_F(ClipboardAnalysis, MenuCommandsThresholdPromptsAndPluralsSwitch) {
  main_.OpenThesaurus(SamplePath());
  const auto trigger = [this](const char* name) {
    main_.findChild<QAction*>(QString::fromLatin1(name))->trigger();
  };
  SetClipboard("Cats sat");
  trigger("Standardize1");
  EXPECT_EQ(Clipboard(), "Felines sat");

  // The first entry is not a number and brings up a message, so an answer is queued for that as
  // well.
  TQtPrompter::SetNextInput(QStringLiteral("x"));
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  trigger("Standardizationthreshold1");
  ASSERT_EQ(TQtPrompter::ShownInputs().size(), 1u);
  EXPECT_EQ(TQtPrompter::ShownInputs()[0].Caption, "Ravo32 standardization threshold");
  EXPECT_EQ(TQtPrompter::ShownInputs()[0].Prompt, "Value:");
  EXPECT_EQ(TQtPrompter::ShownInputs()[0].Value, "95");
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text, "'x' is not a valid integer value");
  for (const char* typed : {"300", "0"}) {
    TQtPrompter::SetNextInput(QString::fromLatin1(typed));
    trigger("Standardizationthreshold1");
  }
  // 300 was accepted and the 0 typed after it was not, so the threshold is still 300.
  EXPECT_EQ(main_.Analysis().StandardizationThreshold, 300);
  SetClipboard("cat");
  trigger("Standardize1");
  // The link from CAT weighs 100, below the threshold of 300, so the word is no longer replaced.
  EXPECT_EQ(Clipboard(), "cat");

  TQtPrompter::SetNextInput(QStringLiteral("50"));
  trigger("Explosionthreshold1");
  EXPECT_EQ(TQtPrompter::ShownInputs().back().Caption, "Ravo32 explosion threshold");
  EXPECT_EQ(TQtPrompter::ShownInputs().back().Value, "34");
  EXPECT_EQ(main_.Analysis().Explosion.ExplosionThreshold, 50);

  // The threshold goes back to 95, so that the unchanged "cats" below is due to the plurals switch
  // and not to the 300 set earlier.
  main_.Analysis().StandardizationThreshold = 95;
  trigger("Standardizepluralsseparately1");
  EXPECT_EQ(main_.Thesaurus()->PluralsSeparately, 1);
  SetClipboard("cats");
  trigger("Standardize1");
  // With plurals kept separate, "cats" is no longer taken for CAT, so the link to FELINE is not
  // used.
  EXPECT_EQ(Clipboard(), "cats");
  main_.OpenThesaurus(SamplePath());  // the switch was saved
  EXPECT_EQ(main_.Thesaurus()->PluralsSeparately, 1);
}

// OpenThesaurus is not called in this test, so every command runs with no thesaurus open.
TEST_F(ClipboardAnalysis, WithoutThesaurusOnlyReferencesAndSuggestEmptyTheClipboard) {
  for (const unsigned message : {0x0401u, 0x0404u}) {
    SetClipboard("cat");
    main_.HandleMessage(message);
    EXPECT_EQ(Clipboard(), "cat") << message;
  }
  // Command 190 leaves the text alone here, while message 0x0403 below empties it, although both
  // list references when a thesaurus is open. The two routes must not be treated as the same.
  for (const unsigned command : {190u, 191u, 193u}) {
    SetClipboard("cat");
    main_.HandleCommand(command);
    EXPECT_EQ(Clipboard(), "cat") << command;
  }
  for (const unsigned message : {0x0403u, 0x0405u}) {
    SetClipboard("cat");
    main_.HandleMessage(message);
    EXPECT_EQ(Clipboard(), "") << message;
  }
}

}  // namespace
}  // namespace ravo
