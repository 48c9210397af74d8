// The RTF and plain-text forms of a TRichDocument, and saving them to files.
#include <cstdio>
#include <cstring>
#include <random>

#include "output/Display.h"
#include "output/DocumentWriters.h"
#include "output/OutputFixture.h"
#include "output/RtfReader.h"
#include "storage/StorageErrors.h"
#include "support/RunProgram.h"
#include "support/SizeLimit.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

// Checks how a TRichDocument becomes RTF or plain text and how SaveDocument puts either into a
// file. Most tests start from the small document that Sample builds; others use random documents
// or the display of a real thesaurus. The RTF is compared with a literal, read back through
// ReadRtf, and given to outside programs through Tool, where a missing program skips the test. The
// saving tests work in the fixture's scratch folder and look at the bytes, the permissions and
// what a failed save leaves behind.
class WritersTest : public OutputTest {
 protected:
  // Runs `command` through the shell; its standard output, or nothing when it is not installed.
  static std::optional<std::string> Tool(const std::string& name, const std::string& arguments) {
    // A program the shell cannot find gives nullopt, so a caller can tell it from a program that
    // ran and printed nothing.
    if (std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
    std::string output;
    FILE* pipe = ::popen((name + " " + arguments + " 2>/dev/null").c_str(), "r");
    // The character is held in an int so that the byte 0xFF is not mistaken for EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    ::pclose(pipe);
    return output;
  }
};

// Packs the cases a writer must handle into three paragraphs: each style, tab stops set and then
// cleared, a byte above 0x7F, the braces and backslash that RTF reserves, and a last paragraph
// without a line end.
TRichDocument Sample() {
  TRichDocument document;
  document.SetTabStops({0, 15, 30});
  document.SetStyle(TRunStyle::Bold);
  document.Append("ANIMALS\r\n");
  document.SetStyle(TRunStyle::Normal);
  document.Append("\tNT\tCAF\xC9 {x} \\\r\n");
  document.SetTabStops({});
  document.SetStyle(TRunStyle::Underline);
  document.Append("U");
  return document;
}

TEST_F(WritersTest, WritesRtfAndPlainText) {
  // Tab stops are written in twentieths: 15 becomes tx300 and 30 becomes tx600. The paragraph
  // reset appears only where the stops change, so the second line has none and the third has one
  // without stops. The byte 0xC9 becomes a hex escape, and braces and backslash get a backslash in
  // front.
  EXPECT_EQ(RtfText(Sample()),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
            "\\viewkind4\\uc1\\f0\\fs16 \\pard\\tx0\\tx300\\tx600 {\\b ANIMALS}\\par\r\n"
            "\\tab NT\\tab CAF\\'c9 \\{x\\} \\\\\\par\r\n"
            "\\pard {\\ul U}\r\n}\r\n");
  EXPECT_EQ(PlainText(Sample()), "ANIMALS\r\n\tNT\tCAF\xC9 {x} \\\r\nU");
  EXPECT_EQ(ReadRtf(RtfText(Sample())), Sample());
}

// Random documents over every byte, style and tab-stop change, compared after a round trip.
TEST_F(WritersTest, RandomDocumentsComeBackFromTheirRtf) {
  // The seeds are fixed and printed on failure, so a failing document can be built again from its
  // number.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    std::mt19937_64 random(seed);
    TRichDocument document;
    std::string model;  // the plain text the document must hold
    for (int piece = 0; piece < 60; ++piece) {
      // Values 3 to 5 fall to the default, so about half of the pieces are text and the rest are
      // split between tab stops, styles and line ends.
      switch (random() % 6) {
        case 0:
          document.SetTabStops({static_cast<int>(random() % 3 * 15), 150});
          break;
        case 1:
          document.SetStyle(static_cast<TRunStyle>(random() % 3));
          break;
        case 2:
          document.Append("\r\n");
          model += "\r\n";
          break;
        default: {
          std::string text;
          for (uint64_t n = random() % 6; n > 0; --n) {
            char c = static_cast<char>(random() % 256);
            // A lone CR or LF is swapped for a tab, so line ends come only as the CR LF pairs of
            // case 2 and the model stays equal to the plain text.
            if (c == '\r' || c == '\n') c = '\t';
            text += c;
          }
          document.Append(text);
          model += text;
        }
      }
    }
    EXPECT_EQ(PlainText(document), model) << seed;
    EXPECT_EQ(ReadRtf(RtfText(document)), document) << seed;
  }
}

TEST_F(WritersTest, UnrtfReadsTheSameTextAndStyles) {
  const std::string file = Path("sample.rtf");
  SaveDocument(Sample(), file);
  const std::optional<std::string> text = Tool("unrtf", "--text " + file);
  if (!text) GTEST_SKIP() << "unrtf is not installed";
  // Adding 18 steps over the dashes and their line end, so what the program prints ahead of the
  // text is not compared.
  const std::string body = text->substr(text->find("-----------------\n") + 18);
  // White space is left out because the converter lays out lines and tabs in its own way. The cast
  // to unsigned char is needed since isspace is undefined for negative values, which 0xC9 can be
  // as a plain char.
  std::string words;
  for (const char c : body)
    if (!std::isspace(static_cast<unsigned char>(c))) words += c;
  EXPECT_EQ(words, "ANIMALSNTCAF\xC9{x}\\U");
  // The text output shows no styles, so bold and underline are checked in the HTML form. The
  // result can be dereferenced because the program was found just above.
  const std::string html = *Tool("unrtf", "--html " + file);
  EXPECT_NE(html.find("<b>ANIMALS</b>"), std::string::npos) << html;
  EXPECT_NE(html.find("<u>U</u>"), std::string::npos) << html;
  EXPECT_NE(html.find("CAF&Eacute;"), std::string::npos) << html;
}

TEST_F(WritersTest, AWordProcessorReadsTheSameText) {
  const std::string file = Path("sample.rtf");
  SaveDocument(Sample(), file);
  if (!Tool("soffice", "--version"))
    GTEST_SKIP() << "LibreOffice (soffice) is not installed; the RTF is read by unrtf only";
  Tool("soffice", "--headless --convert-to txt:Text --outdir " + dir_.string() + " " + file);
  const Bytes converted = ReadFileBytes(Path("sample.txt"));
  const std::string text(converted.begin(), converted.end());
  std::string ascii;  // the E acute comes in the converter's own encoding
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
      ascii += c;
  EXPECT_EQ(ascii, "ANIMALSNTCAF{x}\\U");
  // Accepts the accented letter either as the single byte 0xC9 or as its two UTF-8 bytes.
  EXPECT_TRUE(text.find("\xC9") != std::string::npos || text.find("\xC3\x89") != std::string::npos);
}

TEST_F(WritersTest, SavesTextByItsExtensionAndRtfOtherwise) {
  // A folder whose own name ends in .txt shows that only the extension of the file counts:
  // v2.txt/display is still saved as RTF.
  fs::create_directories(dir_ / "v2.txt");
  const std::string rtf = RtfText(Sample());
  const std::string text = PlainText(Sample());
  const struct {
    const char* Name;
    const std::string& Bytes;
  } kCases[] = {{"a.txt", text}, {"b.TXT", text},  {"c.Txt", text},
                {"d.rtf", rtf},  {"display", rtf}, {"v2.txt/display", rtf}};
  for (const auto& c : kCases) {
    SaveDocument(Sample(), Path(c.Name));
    EXPECT_EQ(ReadFileBytes(Path(c.Name)), FromString(c.Bytes)) << c.Name;
  }
  // Replacing keeps the old file's permission bits.
  fs::permissions(Path("a.txt"), fs::perms::owner_read | fs::perms::owner_write);
  SaveDocument(TRichDocument(), Path("a.txt"));
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), Bytes{});
  EXPECT_EQ(fs::status(Path("a.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(WritersTest, AFailedSaveLeavesNoPartialFileAndTheOldOneIntact) {
  const std::string missing = Path("no folder/display.rtf");
  try {
    SaveDocument(Sample(), missing);
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const EInOutError& error) {
    EXPECT_EQ(std::string(error.what()), missing + ": " + std::strerror(ENOENT));
  }

  const std::string file = Path("display.txt");
  SaveDocument(Sample(), file);
  const Bytes before = ReadFileBytes(file);
  TRichDocument large;
  // Twice the limit set below, so the save has to fail on size.
  large.Append(std::string(200000, 'x'));
  // The limit is set in a child process so that it does not hold for the test program itself. The
  // result is 0 for the expected error, 2 for an error with other text and 1 when the save went
  // through.
  const int status = InChildWithFileSizeLimit(100000, [&] {
    try {
      SaveDocument(large, file);
    } catch (const EInOutError& error) {
      return std::string(error.what()) == file + ": " + std::strerror(EFBIG) ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(file), before);
  // One entry in the folder means that the failed save left no temporary file beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The display of a real thesaurus, built from its tabbed text, comes back from its RTF.
TEST_F(WritersTest, RealThesauriComeBackFromTheirRtf) {
  const fs::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  for (const char* name : {"unesco-small.tab", "stw-small.tab"}) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto th = Open();
    std::ifstream in(data / "thesauri" / name, std::ios::binary);
    std::string heading, mnemonic;
    for (std::string line; std::getline(in, line);) {
      // getline removes only the LF, so the CR of a CR LF line end is taken off here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (line[0] != '\t') {
        th->AddTerm(heading = line);
        continue;
      }
      const size_t target = line.find_first_not_of('\t', 2);
      if (target == std::string::npos) continue;
      // A second tab in place of a mnemonic means the line goes on with the one before it.
      // Otherwise the mnemonic runs to the next tab: with NT between tabs at 0 and 3, two
      // characters are taken from position 1.
      if (line[1] != '\t') mnemonic = line.substr(1, line.find('\t', 1) - 1);
      int16_t linktype = th->LinktypeOfMnemonic(mnemonic);
      if (linktype == 0) {
        // Linktypes are numbered from 1 without gaps, so an unknown mnemonic gets the next number.
        // The loop that fills Followed below relies on this.
        linktype = static_cast<int16_t>(th->Linktypes.size() + 1);
        th->SetMnemonic(linktype, mnemonic);
      }
      th->SetLink(linktype, heading, line.substr(target));
    }
    th->FormatName = "ALL";
    th->Levels = 2;
    for (int linktype = 1; linktype <= static_cast<int>(th->Linktypes.size()); ++linktype)
      th->Followed.Add(linktype);
    TRichDocument document;
    GenerateDisplay(*th, TPrintOptions(), prompter_, document);
    // Guards against a nearly empty display, which would pass the round trip without testing much.
    EXPECT_GT(document.Text().size(), 10000u) << name;
    EXPECT_EQ(ReadRtf(RtfText(document)), document) << name;
    SaveDocument(document, Path("display.txt"));
    EXPECT_EQ(ReadFileBytes(Path("display.txt")), FromString(document.Text())) << name;
  }
}

}  // namespace
}  // namespace ravo::testing
