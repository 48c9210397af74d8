// The text functions and the line reader of the conversions: every byte, every line end, lines
// across the reader's chunks.
#include "output/ConversionText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "output/TextLines.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

TEST(ConversionText, UpperCaseChangesOnlyAToZAtEveryAlignment) {
  std::string all;
  for (int round = 0; round < 3; ++round)
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  // Every start, and every length up to past three words, the whole text among them.
  for (size_t start = 0; start < 9; ++start)
    for (const size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{15},
                                size_t{16}, size_t{17}, size_t{25}, std::string::npos}) {
      const std::string text = all.substr(start + 'a' - 3, length);
      std::string expected = text;
      for (char& c : expected)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      EXPECT_EQ(UpperCase(text), expected) << start << " " << length;
    }
  EXPECT_TRUE(SameUpperCase("Hn", "hN"));
  EXPECT_FALSE(SameUpperCase("HN", "HNX"));
}

TEST(ConversionText, TrimBlankAndColumns) {
  EXPECT_EQ(TrimControls(std::string("\x01 \tA b\x1F \x20", 8)), "A b");
  EXPECT_EQ(TrimControls("   "), "");
  for (const auto& [line, blank] : std::vector<std::pair<std::string, bool>>{
           {"", true}, {" ", true}, {"\tX", true}, {"  ", false}, {"!", false}, {" x", false}})
    EXPECT_EQ(IsBlankLine(line), blank) << line;
  EXPECT_TRUE(SpaceAt("ab c", 3));
  EXPECT_FALSE(SpaceAt("ab c", 5));  // past the end is not a space
  EXPECT_FALSE(SpaceAt("ab c", 0));
  // The tag columns trimmed in one word, against the plain trim: bytes around 32 and past 127,
  // every run of controls at either end.
  std::mt19937 random(5);
  const std::string bytes("\x00\x01\x1F\x20\x21\x41\x7F\x80\xA0\xFF", 10);
  for (int round = 0; round < 20000; ++round) {
    std::string line(8 + random() % 4, ' ');
    for (char& c : line) c = bytes[random() % bytes.size()];
    ASSERT_EQ(TrimmedFirstEight(line), TrimmedControls(Cut(line, 8))) << round;
  }
}

TEST(ReadProgress, EveryPositionAsTheReadShareOfTheFile) {
  for (const int64_t size :
       {int64_t{0}, int64_t{1}, int64_t{127}, int64_t{128}, int64_t{99999}, int64_t{2284983}}) {
    SCOPED_TRACE(size);
    std::mt19937 random(static_cast<unsigned>(size));
    TReadProgress progress(size);
    const int64_t total = size / 128 * 128 + 1;
    int64_t read = 0;
    for (int line = 0; line < 20000; ++line) {
      const size_t length = random() % 5 == 0 ? 0 : random() % 300;
      read += static_cast<int64_t>(length) + 2;
      ASSERT_EQ(progress.Advance(length), std::min<int64_t>(100, read * 100 / total)) << line;
    }
  }
}

class TextLinesTest : public ScratchDir {
 protected:
  std::vector<std::string> Read(const std::string& text, size_t maxLength = 0,
                                std::vector<size_t>* lengths = nullptr) {
    std::ofstream(Path("in.txt"), std::ios::binary) << text;
    TTextLines lines(Path("in.txt"), maxLength);
    EXPECT_TRUE(lines.Opened());
    return Lines(lines, lengths);
  }

  // The same through a named pipe, which is not read ahead but as its lines are asked for.
  std::vector<std::string> ReadThroughPipe(const std::string& text) {
    const std::string fifo = Path("in.fifo");
    std::filesystem::remove(fifo);
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    TTextLines lines(fifo);
    EXPECT_TRUE(lines.Opened());
    std::vector<std::string> out = Lines(lines, nullptr);
    writer.join();
    return out;
  }

  static std::vector<std::string> Lines(TTextLines& lines, std::vector<size_t>* lengths) {
    std::vector<std::string> out;
    std::string_view line;
    size_t length = 0;
    while (lines.Next(line, length)) {
      out.emplace_back(line);
      if (lengths) lengths->push_back(length);
    }
    EXPECT_FALSE(lines.Next(line, length));  // the end stays the end
    return out;
  }
};

TEST_F(TextLinesTest, EveryLineEndAndALastLineWithout) {
  using L = std::vector<std::string>;
  EXPECT_EQ(Read("a\r\nb\nc\rd"), (L{"a", "b", "c", "d"}));
  EXPECT_EQ(Read("a\r\n\r\n\n\r"), (L{"a", "", "", ""}));
  EXPECT_EQ(Read("\r\r\n"), (L{"", ""}));
  EXPECT_EQ(Read(""), L{});
  // The last chunk holds nothing but the LF of the CR that ends the one before.
  EXPECT_EQ(Read(std::string(65535, 'a') + "\r\n"), L{std::string(65535, 'a')});
  std::vector<size_t> lengths;
  EXPECT_EQ(Read("abcdef\r\nxy\r\n", 4, &lengths), (L{"abcd", "xy"}));
  EXPECT_EQ(lengths, (std::vector<size_t>{6, 2}));
  TTextLines missing(Path("missing.txt"));
  EXPECT_FALSE(missing.Opened());
  TTextLines folder(dir_.string());
  EXPECT_FALSE(folder.Opened());
}

TEST_F(TextLinesTest, LinesAcrossChunksAgainstAModel) {
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    std::string text;
    // Past several 64 KiB chunks, with long lines and ends that straddle a chunk's edge.
    while (text.size() < 300000) {
      const size_t length = random() % 7 == 0 ? 70000 + random() % 1000 : random() % 300;
      std::string line;
      for (size_t i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + random() % 26));
      text += line + ends[random() % 3];
      // A CR LF exactly across the first chunk's edge.
      if (text.size() > 65000 && text.size() < 65535)
        text += std::string(65535 - text.size(), 'q') + "\r\n";
    }
    std::vector<std::string> expected;
    // The model's own split, the plain way.
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        expected.push_back(current);
        current.clear();
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        current.push_back(text[i]);
      }
    }
    if (!current.empty()) expected.push_back(current);
    EXPECT_TRUE(Read(text) == expected);
    if (seed == 1) {
      EXPECT_TRUE(ReadThroughPipe(text) == expected);
    }
    std::vector<std::string> cut = expected;
    for (std::string& line : cut)
      if (line.size() > 255) line.resize(255);
    EXPECT_TRUE(Read(text, 255) == cut);
  }
}

}  // namespace
}  // namespace ravo::testing
