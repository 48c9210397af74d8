// The SKOS export window: its fields filled from the thesaurus, an edited mapping, bad fields.
#include "ui/output/TTheSkoForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiTest.h"
#include "ui/QtPrompter.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

// Fixture with three concepts: CATS has a link of type 1 to ANIMALS and one of type 3 to DOGS.
// SetUp registers both windows and opens the sample before any test calls Fill, which takes its
// values from the open thesaurus.
class SkoForm : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetReciprocal(3, 3);
      thesaurus.SetMnemonic(1, "BT");
      thesaurus.SetMnemonic(2, "NT");
      thesaurus.SetMnemonic(3, "RT");
      thesaurus.SetMnemonic(9, "SN");
      thesaurus.SetLink(1, "CATS", "ANIMALS");
      thesaurus.SetLink(3, "CATS", "DOGS");
    });
    // The table holds plain pointers, so it can be filled only once the member windows exist, and
    // the windows must live as long as it is used.
    windows_.ravoform = &main_;
    windows_.TheSkoForm = &sko_;
    prompter_.SetProgressWindow(&progress_);
    main_.OpenThesaurus(SamplePath());
  }
  std::string Written(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Order matters: main_ is built on windows_ and prompter_, and sko_ on main_, so each is
  // declared after what it refers to.
  TRavoWindows windows_;
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheSkoForm sko_{main_};
};

TEST_F(SkoForm, FillsTheFieldsAndWritesWithTheEditedMapping) {
  EXPECT_EQ(sko_.windowTitle(), "Ravo32 - Export to SKOS");
  sko_.Fill();
  const std::string out = std::filesystem::path(SamplePath()).replace_extension(".ttl").string();
  EXPECT_EQ(sko_.PathnameEdit->text().toStdString(), out);
  EXPECT_EQ(sko_.BaseEdit->text(), "http://example.org/sample/");
  EXPECT_EQ(sko_.LanguageEdit->text(), "en");
  // The four mnemonics give one row each in linktype order: 1, 2, 3 and 9 become rows 0 to 3, so
  // row 2 is RT and row 3 is SN.
  ASSERT_EQ(sko_.MappingGrid->rowCount(), 4);
  EXPECT_EQ(sko_.MappingGrid->item(0, 1)->text(), "BT");
  EXPECT_EQ(sko_.MappingGrid->item(0, 2)->text(), "skos:broader");
  EXPECT_EQ(sko_.MappingGrid->item(3, 2)->text(), "skos:scopeNote");
  sko_.MappingGrid->item(2, 2)->setText(QStringLiteral("-"));  // RT left out

  // The answer is set beforehand because OKButtonClick shows its closing message before it
  // returns.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  EXPECT_TRUE(sko_.OKButtonClick());
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text.toStdString(), "3 concepts written to " + out);
  const std::string turtle = Written(out);
  EXPECT_NE(turtle.find("skos:broader <http://example.org/sample/ANIMALS>"), std::string::npos);
  EXPECT_EQ(turtle.find("skos:related"), std::string::npos);
}

TEST_F(SkoForm, BadFieldsAreRefusedAndWriteNothing) {
  sko_.Fill();
  const std::string out = sko_.PathnameEdit->text().toStdString();
  // Each case spoils one field and keeps the other two valid, so the message can only come from
  // that field.
  const struct {
    const char* Base;
    const char* Language;
    const char* Property;
    const char* Message;
  } cases[] = {
      {"not an iri", "en", "skos:related", "The base URI is no absolute IRI: not an iri"},
      {"http://x.org/", "e n", "skos:related", "The language tag is not valid: e n"},
      {"http://x.org/", "en", "related", "The mapping holds related, which is no property"},
  };
  for (const auto& c : cases) {
    sko_.BaseEdit->setText(QString::fromLatin1(c.Base));
    sko_.LanguageEdit->setText(QString::fromLatin1(c.Language));
    sko_.MappingGrid->item(2, 2)->setText(QString::fromLatin1(c.Property));
    TQtPrompter::SetNextAnswer(QMessageBox::Ok);
    EXPECT_FALSE(sko_.OKButtonClick());
    EXPECT_EQ(TQtPrompter::ShownMessages().back().Text.toStdString(), c.Message);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace ravo
