// Tests of the cp1252 bridge: every byte round-trips, the table's values, unmappable characters,
// the refusal of text that enters the thesaurus, upper casing as typed.
#include "ui/WidgetText.h"

#include <gtest/gtest.h>

#include <optional>

#include "UiTest.h"
#include "ui/QtPrompter.h"

namespace ravo {
namespace {

TEST(Cp1252, EveryByteRoundTripsAsOneCharacter) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString text = FromCp1252(byte);
    ASSERT_EQ(text.size(), 1) << "byte " << b;
    EXPECT_EQ(ToCp1252(text), byte) << "byte " << b;
  }
}

TEST(Cp1252, BytesMapToTheirCharacters) {
  const struct {
    unsigned char byte;
    char16_t unicode;
  } cases[] = {
      {0x00, 0x0000},
      {0x41, 0x0041},
      {0x7F, 0x007F},
      {0x80, 0x20AC},
      {0x85, 0x2026},
      {0x8A, 0x0160},
      {0x92, 0x2019},
      {0x99, 0x2122},
      {0x9F, 0x0178},
      {0xA0, 0x00A0},
      {0xAE, 0x00AE},
      {0xC9, 0x00C9},
      {0xFF, 0x00FF},
      // undefined in the code page: the C1 control of the same number
      {0x81, 0x0081},
      {0x8D, 0x008D},
      {0x8F, 0x008F},
      {0x90, 0x0090},
      {0x9D, 0x009D},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromCp1252(std::string(1, static_cast<char>(c.byte))), QString(QChar(c.unicode)))
        << "byte " << int(c.byte);
  }
}

TEST(Cp1252, WholeStringsKeepEmbeddedZerosAndLength) {
  const std::string bytes("CAF\xC9\0\x80 X", 8);
  EXPECT_EQ(FromCp1252(bytes), QString::fromUtf16(u"CAF\u00C9\0\u20AC X", 8));
  EXPECT_EQ(ToCp1252(FromCp1252(bytes)), bytes);
  EXPECT_EQ(FromCp1252(""), QString());
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMark) {
  const struct {
    QString text;
    std::string bytes;
  } cases[] = {
      {QStringLiteral("\u20AC5"),
       "\x80"
       "5"},
      {QStringLiteral("\u4E2D\u6587"), "??"},                // CJK
      {QStringLiteral("A\U0001F600B"), "A?B"},               // outside the BMP: a surrogate pair
      {QString(QChar(0x0080)), "?"},                         // a C1 control the table does not use
      {QString(QChar(0x0152)) + QChar(0x0153), "\x8C\x9C"},  // OE ligatures, in the table
      {QString(QChar(0xFFFD)), "?"},
      {QString(QChar(0xD800)) + QChar('A'), "?A"},  // a lone high surrogate
      {QString(QChar(0xDC00)), "?"},                // a lone low surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(ToCp1252(c.text), c.bytes) << c.text.toStdString();
}

using StoredText = TUiTest;

TEST_F(StoredText, OnlyTextTheCodePageHoldsEntersTheThesaurus) {
  const struct {
    QString text;
    std::optional<std::string> bytes;  // nothing: refused
    QString shown;                     // the refused character as the message shows it
  } cases[] = {
      {QStringLiteral("CAFÉ"), "CAF\xC9", {}},
      {QStringLiteral("Œuvre € ™"), "\x8Cuvre \x80 \x99", {}},
      {QString(QChar(0x0081)) + QChar(0x009D), "\x81\x9D", {}},  // the undefined bytes
      {QStringLiteral("?"), "?", {}},
      {QString(), "", {}},
      {QStringLiteral("ΑΘΗΝΑ"), std::nullopt, QStringLiteral("Α (U+0391)")},
      {QStringLiteral("TEA 中文"), std::nullopt, QStringLiteral("中 (U+4E2D)")},
      {QStringLiteral("A\U0001F600B"), std::nullopt, QStringLiteral("\U0001F600 (U+1F600)")},
      {QString(QChar(0x0080)), std::nullopt, QStringLiteral("\uFFFD (U+0080)")},
      {QStringLiteral("A") + QChar(0xDC00), std::nullopt, QStringLiteral("\uFFFD (U+DC00)")},
  };
  TQtPrompter prompter;
  for (const auto& c : cases) {
    TQtPrompter::ResetTestState();
    if (!c.bytes) TQtPrompter::SetNextAnswer(QMessageBox::Ok);
    EXPECT_EQ(StoredCp1252(c.text, prompter), c.bytes) << c.text.toStdString();
    if (c.bytes) {
      EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
      continue;
    }
    ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1U) << c.text.toStdString();
    const TQtPrompter::TShownMessage& shown = TQtPrompter::ShownMessages().front();
    EXPECT_EQ(
        shown.Text,
        QStringLiteral("The text holds a character that a thesaurus cannot store: ") + c.shown);
    EXPECT_EQ(shown.Icon, QMessageBox::Critical);
  }
}

TEST(Cp1252, UpperCaseTextTurnsTheCodePagesLettersAndLeavesTheRest) {
  EXPECT_EQ(UpperCaseText(QStringLiteral("café œ ÿ ß αθ 中")), QStringLiteral("CAFÉ Œ Ÿ ß αθ 中"));
}

}  // namespace
}  // namespace ravo
