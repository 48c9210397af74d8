// The cp1252 table and the conversions through it.
#include "ui/Cp1252.h"

#include <array>
#include <cstdint>

namespace ravo {

namespace {

// Unicode of the bytes 0x80-0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char16_t UnicodeOf(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte};
}

char ByteOf(char16_t code) {
  // 0x80-0x9F are only reachable through the table; elsewhere Latin-1 coincides with cp1252.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

QString FromCp1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char byte : bytes) *out++ = QChar(UnicodeOf(static_cast<unsigned char>(byte)));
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
      bytes.push_back(ByteOf(c.unicode()));  // a lone surrogate is not in the table either
    }
  }
  return bytes;
}

}  // namespace ravo
