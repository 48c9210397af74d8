// The conversions between the thesaurus's cp1252 bytes and Qt's strings.
#include "ui/WidgetText.h"

#include <cstdint>

#include "platform/CodePage1252.h"

namespace ravo {

QString FromCp1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char byte : bytes)
    *out++ = QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(byte))));
  return text;
}

std::string ToCp1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
      ++i;  // a character outside the BMP is one character, so one "?"
      bytes.push_back('?');
    } else {
      bytes.push_back(UnicodeToCp1252(c.unicode()));  // a lone surrogate is not in the table either
    }
  }
  return bytes;
}

}  // namespace ravo
