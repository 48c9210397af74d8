// The two file forms of a TRichDocument: RTF and plain text, and saving either to a file.
#include "output/DocumentWriters.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/CodePage1252.h"

namespace ravo {
namespace {

constexpr int kTwipsPerPoint = 20;
constexpr std::string_view kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\f0\\fs16 ";

// What each byte of text becomes: itself, \tab, an escaped \ { }, or \'hh; the CR of a CR LF
// (the only line break a document holds) becomes \par and its LF nothing, as long as no group is
// open and the tab stops stay. Eight bytes each, so that the writer copies them without a branch
// per kind; sixteen apart, so that no copy of one spans two cache lines.
struct alignas(16) TReplacement {
  std::array<char, 8> Bytes;
  uint8_t Length;
  // 1 when the replacement begins with a backslash, which ends the control word of a tab
  // before it as well as the space does.
  uint8_t Escaped;
};

constexpr std::array<TReplacement, 256> kReplacements = [] {
  constexpr char kHex[] = "0123456789abcdef";
  std::array<TReplacement, 256> replacements{};
  for (size_t byte = 0; byte < 256; ++byte) {
    TReplacement& r = replacements[byte];
    const char c = static_cast<char>(byte);
    if (c == '\t') {
      r = {{'\\', 't', 'a', 'b', ' '}, 5, 1};
    } else if (c == '\r') {
      r = {{'\\', 'p', 'a', 'r', '\r', '\n'}, 6, 1};
    } else if (c == '\n') {
      r = {{}, 0, 0};
    } else if (c == '\\' || c == '{' || c == '}') {
      r = {{'\\', c}, 2, 1};
    } else if (byte >= 0x20 && byte < 0x80) {
      r = {{c}, 1, 0};
    } else {
      r = {{'\\', '\'', kHex[byte >> 4], kHex[byte & 15]}, 4, 1};
    }
  }
  return replacements;
}();

// The bytes of text looked at together.
constexpr size_t kStep = 16;

#if defined(__SSE2__)
// Bit i set when byte i of `bytes` is not written as itself.
uint32_t SpecialBytes(__m128i bytes) {
  const auto is = [&bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  // Compared as signed bytes, those from 0x80 are below 0x20 as well.
  const __m128i special =
      _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), is('\\')),
                   _mm_or_si128(is('{'), is('}')));
  return static_cast<uint32_t>(_mm_movemask_epi8(special));
}
#endif

// Writes the RTF of a document through a buffer handed to the sink when full; a display runs to
// tens of megabytes, which are never held twice.
class TRtfWriter {
 public:
  TRtfWriter(const TRichDocument& document, const TByteSink& sink)
      : document_(document), sink_(sink) {}

  void Write() {
    Put(kRtfHeader);
    const std::string_view text = document_.Text();
    const auto& styles = document_.StyleMarks();
    BeginParagraphs(0, true);
    for (size_t mark = 0, at = 0; at < text.size(); ++mark) {
      const size_t end = mark + 1 < styles.size() ? styles[mark + 1].Start : text.size();
      if (mark < styles.size() && styles[mark].Style != style_) {
        CloseGroup();
        style_ = styles[mark].Style;
      }
      if (style_ == TRunStyle::Normal)
        WriteNormalText(text, at, end);
      else
        WriteStyledText(text, at, end);
      at = end;
    }
    CloseGroup();
    Put("\r\n}\r\n");
    Flush();
  }

 private:
  static constexpr size_t kBufferSize = 1 << 17;  // in the second-level cache, for the sink
  // The most that one byte of text turns into: a group opened and \tab.
  static constexpr size_t kMostPerByte = 16;
  // The most that one step of WriteFromTable stores: kStep replacements of up to six bytes, and
  // a last copy of kStep bytes.
  static constexpr size_t kMostPerStep = 6 * kStep + kStep;

  // Writes text[at, end) in normal style, where no group is open: from the table (most of a
  // display), but for the break before a paragraph whose tab stops change.
  void WriteNormalText(std::string_view text, size_t at, size_t end) {
    const auto& tabs = document_.TabMarks();
    while (at < end) {
      const size_t changes = tab_ < tabs.size() ? tabs[tab_].Start : std::string_view::npos;
      const size_t stop = changes >= at + 2 && changes - 2 < end ? changes - 2 : end;
      WriteFromTable(text.data() + at, stop - at);
      at = stop;
      if (at == end) return;
      at += 2;  // the CR LF before the change
      Put("\\par\r\n");
      BeginParagraphs(at, false);
    }
  }

  // Writes `size` bytes of text, in which every break is a \par. A tab followed by another tab,
  // a break or an escape leaves out the space after \tab, since a display is mostly runs of
  // tabs. Through a local pointer, since stores through a char pointer would otherwise reload
  // every member.
  void WriteFromTable(const char* text, size_t size) {
    char* out = buffer_.data() + used_;
    const char* const limit = buffer_.data() + kBufferSize - kMostPerStep;
    char previous = 0;  // of the bytes written one by one
    size_t at = 0;
#if defined(__SSE2__)
    // kStep bytes looked at together while a copy of kStep bytes from any of them stays inside
    // the text: each byte that is not plain is found by its bit and replaced from the table, and
    // the plain stretch before it copied at once. No branch but the one per such byte.
    size_t tabEnd = std::string_view::npos;  // just after the last tab whose space may go back
    while (at + 2 * kStep <= size) {
      if (out > limit) [[unlikely]]
        out = MakeRoom(out, tabEnd == at);
      uint32_t special = SpecialBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at)));
      size_t from = at;
      while (special != 0) {
        const size_t position = at + static_cast<size_t>(std::countr_zero(special));
        special &= special - 1;
        std::memcpy(out, text + from, kStep);
        out += position - from;
        const auto byte = static_cast<uint8_t>(text[position]);
        const TReplacement& replacement = kReplacements[byte];
        out -= replacement.Escaped & static_cast<uint8_t>(tabEnd == position);
        std::memcpy(out, replacement.Bytes.data(), replacement.Bytes.size());
        out += replacement.Length;
        tabEnd = byte == '\t' ? position + 1 : tabEnd;
        from = position + 1;
      }
      std::memcpy(out, text + from, kStep);
      out += at + kStep - from;
      at += kStep;
    }
    if (tabEnd == at) previous = '\t';
#endif
    // The rest byte by byte from the table: a space after a tab is taken back before a
    // replacement that begins with a backslash.
    for (; at < size; ++at) {
      if (out > limit) [[unlikely]]
        out = MakeRoom(out, previous == '\t');
      const TReplacement& replacement = kReplacements[static_cast<uint8_t>(text[at])];
      out -= replacement.Escaped & static_cast<uint8_t>(previous == '\t');
      std::memcpy(out, replacement.Bytes.data(), replacement.Bytes.size());
      out += replacement.Length;
      previous = text[at];
    }
    used_ = static_cast<size_t>(out - buffer_.data());
  }

  // Hands on the buffer filled up to `out`; where to write on. The space after a tab written
  // last (`afterTab`) stays, since it may yet be taken back.
  char* MakeRoom(char* out, bool afterTab) {
    const size_t kept = afterTab ? 1 : 0;
    used_ = static_cast<size_t>(out - buffer_.data()) - kept;
    Flush();
    if (afterTab) buffer_[0] = ' ';
    return buffer_.data() + kept;
  }

  // Writes text[at, end) in bold or underline; a paragraph break inside it closes the style's
  // group, and the next text opens it again. Byte by byte into the buffer through a local
  // pointer: these are the short runs of headings.
  void WriteStyledText(std::string_view text, size_t at, size_t end) {
    char* out = buffer_.data() + used_;
    const char* const limit = buffer_.data() + kBufferSize - kMostPerByte;
    bool grouped = open_;
    // Runs a member that writes through used_ between the local pointer's stores.
    const auto call = [&](auto&& member) {
      used_ = static_cast<size_t>(out - buffer_.data());
      member();
      out = buffer_.data() + used_;
      grouped = open_;
    };
    for (size_t i = at; i < end; ++i) {
      if (out > limit) [[unlikely]]
        call([this] { Flush(); });
      const auto byte = static_cast<uint8_t>(text[i]);
      if (byte == '\r') {  // always the start of a CR LF
        ++i;
        call([this, i] {
          CloseGroup();
          Put("\\par\r\n");
          BeginParagraphs(i + 1, false);
        });
        continue;
      }
      if (!grouped) call([this] { OpenGroup(); });
      const TReplacement& replacement = kReplacements[byte];
      std::memcpy(out, replacement.Bytes.data(), replacement.Bytes.size());
      out += replacement.Length;
    }
    used_ = static_cast<size_t>(out - buffer_.data());
  }

  // Paragraph properties carry on over \par until \pard, so the tab stops are written where
  // they change (and with the first paragraph).
  void BeginParagraphs(size_t at, bool first) {
    const auto& tabs = document_.TabMarks();
    const bool changes = tab_ < tabs.size() && tabs[tab_].Start == at;
    if (!first && !changes) return;
    Put("\\pard");
    if (changes) {
      for (const int stop : tabs[tab_].Points) {
        Put("\\tx");
        Put(std::to_string(stop * kTwipsPerPoint));
      }
      ++tab_;
    }
    Put(" ");
  }

  void OpenGroup() {
    if (open_ || style_ == TRunStyle::Normal) return;
    Put(style_ == TRunStyle::Bold ? "{\\b " : "{\\ul ");
    open_ = true;
  }
  void CloseGroup() {
    if (!open_) return;
    Put("}");
    open_ = false;
  }

  void Put(std::string_view bytes) {
    if (used_ + bytes.size() > kBufferSize) [[unlikely]] {
      Flush();
      if (bytes.size() > kBufferSize) {
        sink_(bytes);
        return;
      }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void Flush() {
    if (used_ > 0) sink_({buffer_.data(), used_});
    used_ = 0;
  }

  const TRichDocument& document_;
  const TByteSink& sink_;
  std::array<char, kBufferSize> buffer_;
  size_t used_ = 0;
  size_t tab_ = 0;
  TRunStyle style_ = TRunStyle::Normal;
  bool open_ = false;
};

}  // namespace

void WriteRtf(const TRichDocument& document, const TByteSink& sink) {
  auto writer = std::make_unique<TRtfWriter>(document, sink);
  writer->Write();
}

std::string RtfText(const TRichDocument& document) {
  std::string rtf;
  WriteRtf(document, [&rtf](std::string_view bytes) { rtf.append(bytes); });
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
  if (IsPlainTextName(path))
    ReplaceFile(path, document.Text());
  else
    ReplaceFile(path, [&document](const TByteSink& sink) { WriteRtf(document, sink); });
}

}  // namespace ravo
