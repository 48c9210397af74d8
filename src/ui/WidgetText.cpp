// The conversions between the thesaurus's cp1252 bytes and Qt's strings.
#include "ui/WidgetText.h"

#include <cstdint>

#include "platform/CodePage1252.h"
#include "ui/QtPrompter.h"

namespace ravo {

namespace {

// The characters of `text`: a surrogate pair is one character, a lone surrogate stays a number of
// its own, which no code page holds.
std::u32string Characters(const QString& text) {
  std::u32string characters;
  characters.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
      characters.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
      ++i;
    } else {
      characters.push_back(c.unicode());
    }
  }
  return characters;
}

}  // namespace

QString FromCp1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char byte : bytes)
    *out++ = QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(byte))));
  return text;
}

std::string ToCp1252(const QString& text) {
  const std::u32string characters = Characters(text);
  std::string bytes;
  bytes.reserve(characters.size());
  for (const char32_t character : characters) bytes.push_back(UnicodeToCp1252(character));
  return bytes;
}

std::optional<std::string> StoredCp1252(const QString& text, TQtPrompter& prompter) {
  if (const std::optional<char32_t> refused = FirstUnstorable(Characters(text))) {
    prompter.UnicodeMessage(TMsgKind::Error, QString(),
                            QString::fromStdString(UnstorableMessage(*refused)), TMsgButtons::OK);
    return std::nullopt;
  }
  return ToCp1252(text);
}

// Letters are turned one character at a time, and only those the code page holds.
QString UpperCaseText(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    const std::string byte = ToCp1252(QString(c));
    if (byte != "?") c = FromCp1252(UpperCase1252(byte)).front();
  }
  return upper;
}

}  // namespace ravo
