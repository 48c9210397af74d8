// ImportTabbedText: levels 0 to 9, each with its last text and the linktype that links it.
#include "output/TabbedImport.h"

#include <array>

#include "output/ConversionText.h"
#include "output/TextLines.h"

namespace ravo {
namespace {

constexpr size_t kLineCut = 255;
constexpr size_t kLevels = 10;

}  // namespace

bool ImportTabbedText(TThesaur& thesaurus, const std::string& path, TPrompter& prompter,
                      const TLinktypeAsker& ask) {
  TTextLines lines(path, kLineCut);
  if (!lines.Opened()) {
    prompter.Message(TMsgKind::Error, "", "Could not open file " + path, TMsgButtons::OK);
    return false;
  }
  std::array<std::string, kLevels> texts;
  std::array<int16_t, kLevels> linktypes{};
  // The whole import is one unit: all of it reaches the file, or none.
  AsOneUnit(thesaurus, [&] {
    ReadWithProgress(lines, prompter, [&](std::string_view line) {
      const size_t tabs = std::min(line.find_first_not_of('\t'), line.size());
      if (tabs == line.size()) return false;
      const size_t level = (tabs + 1) / 2;
      for (size_t deeper = level + 1; deeper < kLevels; ++deeper) {
        texts[deeper].clear();
        linktypes[deeper] = 0;
      }
      size_t pos = tabs;
      if (tabs % 2 == 1) {
        const size_t tab = std::min(line.find('\t', pos), line.size());
        if (level < kLevels) {
          const std::string mnemonic(line.substr(pos, tab - pos));
          linktypes[level] = thesaurus.LinktypeOfMnemonic(mnemonic);
          if (linktypes[level] == 0) linktypes[level] = ask(mnemonic);
        }
        pos = std::min(tab + 1, line.size());
      }
      if (level < kLevels) {
        std::string text(line.substr(pos));
        if (level == 0 || thesaurus.Reciprocal(linktypes[level]) != 0) {
          text = TrimControls(UpperCase(text));
          FoldToAscii(text);
          // A term the index refuses takes part in no link.
          if (!thesaurus.AddKey(text)) text.clear();
        }
        texts[level] = text;
        if (level > 0 && linktypes[level] != 0 && !texts[level - 1].empty() && !text.empty())
          thesaurus.SetLink(linktypes[level], texts[level - 1], text);
      }
      return true;
    });
  });
  return true;
}

}  // namespace ravo
