// The two file forms of a TRichDocument: RTF and plain text, and saving either to a file.
#include "output/DocumentWriters.h"

#include <cstdint>

#include "output/FileReplace.h"
#include "platform/CodePage1252.h"

namespace ravo {
namespace {

constexpr int kTwipsPerPoint = 20;
constexpr std::string_view kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\f0\\fs16 ";

bool IsPlain(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= 0x20 && byte < 0x80 && c != '\\' && c != '{' && c != '}';
}

void AppendEscaped(std::string& rtf, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t at = 0; at < text.size();) {
    size_t plain = at;
    while (plain < text.size() && IsPlain(text[plain])) ++plain;
    rtf.append(text.substr(at, plain - at));
    if (plain == text.size()) return;
    const char c = text[plain];
    const auto byte = static_cast<uint8_t>(c);
    if (c == '\t') {
      rtf += "\\tab ";
    } else if (byte >= 0x80 || byte < 0x20) {
      rtf += "\\'";
      rtf += kHex[byte >> 4];
      rtf += kHex[byte & 15];
    } else {
      rtf += '\\';
      rtf += c;
    }
    at = plain + 1;
  }
}

}  // namespace

std::string RtfText(const TRichDocument& document) {
  std::string rtf(kRtfHeader);
  rtf.reserve(document.Text().size() * 5 / 4 + 256);
  // Paragraph properties carry on to the next paragraph until \pard, so the tab stops are
  // written where they change.
  const std::vector<int>* stops = nullptr;
  document.ForEachParagraph([&rtf, &stops](const TParagraph& paragraph) {
    if (stops) rtf += "\\par\r\n";
    if (!stops || *stops != paragraph.TabStops) {
      rtf += "\\pard";
      for (const int stop : paragraph.TabStops)
        rtf += "\\tx" + std::to_string(stop * kTwipsPerPoint);
      rtf += ' ';
    }
    stops = &paragraph.TabStops;
    for (const TRun& run : paragraph.Runs) {
      const char* open = run.Style == TRunStyle::Bold        ? "{\\b "
                         : run.Style == TRunStyle::Underline ? "{\\ul "
                                                             : nullptr;
      if (open) rtf += open;
      AppendEscaped(rtf, run.Text);
      if (open) rtf += '}';
    }
  });
  rtf += "\r\n}\r\n";
  return rtf;
}

std::string PlainText(const TRichDocument& document) {
  return document.Text();
}

bool IsPlainTextName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return UpperCase1252(std::string_view(path).substr(dot)) == ".TXT";
}

void SaveDocument(const TRichDocument& document, const std::string& path) {
  ReplaceFile(path, IsPlainTextName(path) ? PlainText(document) : RtfText(document));
}

}  // namespace ravo
