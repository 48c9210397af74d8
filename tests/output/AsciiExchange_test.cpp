// ExportAscii and ImportAscii: the line format both ways, the questions, the warnings, round trips.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "ConversionFixture.h"
#include "output/AsciiExchange.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// BT (1) and NT (2) each other's reciprocal, RT (3) its own, 7 its own without a mnemonic, SN (9)
// a note linktype.
std::multiset<std::string> SortedLines(const std::string& text) {
  std::multiset<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find("\r\n", at), text.size());
    lines.insert(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class AsciiTest : public ConversionTest {
 protected:
  void SetUp() override {
    ConversionTest::SetUp();
    Reopen();
  }

  // A new thesaurus with the linktypes in place of the one open.
  void Reopen() {
    if (th_) fs::remove(th_->FileName());
    th_.reset();
    th_ = OpenWithLinktypes();
    th_->SetMnemonic(1, "BT");
    th_->SetMnemonic(2, "NT");
    th_->SetMnemonic(3, "RT");
    th_->SetReciprocal(7, 7);
    prompter_.Calls.clear();
  }

  // Each link "FROM linktype TO" made with SetLink, creating the from-term.
  void Link(const std::vector<std::tuple<std::string, int, std::string>>& links) {
    for (const auto& [from, linktype, to] : links) {
      th_->AddTerm(from);
      th_->SetLink(static_cast<int16_t>(linktype), from, to);
      ASSERT_EQ(th_->LinkResult, 0) << from;
    }
  }

  // Exports with `options` (the path given) and gives the file's text.
  std::string Export(TAsciiExportOptions options = {}) {
    options.Path = Path("out.txt");
    EXPECT_TRUE(ExportAscii(*th_, options, prompter_));
    return FileText(options.Path);
  }

  // Imports `text` with "!" and the answers in `answers` (by mnemonic; absent: the box is
  // cancelled); records the questions, the linktypes recorded and the warnings.
  bool Import(const std::string& text, std::map<std::string, int16_t> answers = {},
              char delimiter = '!') {
    TAsciiImportHooks hooks;
    hooks.Ask = [this, answers](const std::string& mnemonic) {
      asked_.push_back(mnemonic);
      const auto it = answers.find(mnemonic);
      return it == answers.end() ? int16_t{0} : it->second;
    };
    hooks.Recorded = [this](int16_t linktype) { recorded_.push_back(linktype); };
    hooks.Warn = [this](int64_t line, const std::string& reason) {
      warnings_.push_back(std::to_string(line) + ": " + reason);
    };
    return ImportAscii(*th_, Write("in.txt", text), delimiter, prompter_, hooks);
  }

  std::unique_ptr<TThesaur> th_;
  Strings asked_;
  std::vector<int16_t> recorded_;
  Strings warnings_;
};

// ---- Export.

TEST_F(AsciiTest, ExportWritesALineALinkInRecordOrderAndTermsWithoutLinksAsTermAndTwoDelimiters) {
  Link({{"ANIMALS", 2, "CATS"},
        {"ANIMALS", 2, "DOGS"},
        {"ANIMALS", 9, "Furry, mostly"},
        {"3D FILMS", 7, "CINEMA"}});
  th_->KeywordLinktype = 3;
  th_->KeywordSuffix = '#';
  th_->SaveKeywordSettings();
  Link({{"BIG CATS", 1, "CATS"}});
  th_->AddTerm("LONELY");
  th_->AddTerm("~TILDE");  // after "_": outside the default range
  th_->DeleteTerm("CINEMA");
  ASSERT_TRUE(th_->FindKey("CATS#"));  // the keyword entry of BIG CATS, never exported
  EXPECT_EQ(Export(),
            Lines({"3D FILMS!!", "ANIMALS!NT!CATS", "ANIMALS!NT!DOGS", "ANIMALS!SN!Furry, mostly",
                   "BIG CATS!BT!CATS", "BIG CATS!RT!CATS#", "CATS!BT!ANIMALS", "CATS!NT!BIG CATS",
                   "DOGS!BT!ANIMALS", "LONELY!!"}));
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Information||6 terms and their links exported to " + Path("out.txt") +
                    "|OK"});
  // Under the busy cursor and the progress window of the range walks.
  EXPECT_EQ(Strings(prompter_.Calls.begin(), prompter_.Calls.begin() + 2),
            (Strings{"progress show 27", "busy on"}));
  // The range and the delimiter, taken as they stand (empty runs the fields together); a
  // linktype without mnemonic leaves its field empty.
  EXPECT_EQ(Export({"", "", "B", "C"}),
            Lines({"BIG CATSBTCATS", "BIG CATSRTCATS#", "CATSBTANIMALS", "CATSNTBIG CATS"}));
  EXPECT_EQ(Export({"", ";", "3", "3D"}), Lines({"3D FILMS;;"}));
  Link({{"LONELY", 7, "DOGS"}});
  EXPECT_EQ(Export({"", "!", "L", "L"}), Lines({"LONELY!!DOGS"}));
}

TEST_F(AsciiTest, ExportToAPlaceThatCannotBeCreatedSaysSoAndLeavesAnOldFileAlone) {
  Link({{"ANIMALS", 2, "CATS"}});
  fs::create_directory(Path("folder"));
  for (const std::string& path : {Path("folder"), Path("missing/out.txt"), std::string()}) {
    prompter_.Calls.clear();
    EXPECT_FALSE(ExportAscii(*th_, {path, "!", " ", "_"}, prompter_));
    EXPECT_EQ(prompter_.Messages(), Strings{"message Error||Could not open " + path + "|OK"});
  }
  const std::string old = Write("old.txt", "old");
  fs::permissions(Path(""), fs::perms::owner_write, fs::perm_options::remove);
  if (::geteuid() != 0) {
    EXPECT_FALSE(ExportAscii(*th_, {old, "!", " ", "_"}, prompter_));
    EXPECT_EQ(FileText(old), "old");
  }
}

// ---- Import.

TEST_F(AsciiTest, ImportLinesFieldsAndCase) {
  const struct {
    std::string Text;
    std::map<std::string, Strings> Terms;  // every term afterwards with its links
  } cases[] = {
      {"cats!BT!animals\r\n", {{"ANIMALS", {"2:CATS"}}, {"CATS", {"1:ANIMALS"}}}},
      // A note keeps its case; four fields use the first three; a term alone is added alone.
      {"cats!SN!Mostly Furry!more!fields\r\nlonely\r\n",
       {{"CATS", {"9:Mostly Furry"}}, {"LONELY", {}}}},
      // Bytes below 32 are dropped, the delimiter may be one of them.
      {"ca\x01ts\tBT\tani\x02mals\r\n", {{"CATS", {"1:ANIMALS"}}, {"ANIMALS", {"2:CATS"}}}},
      // A line without mnemonic or target adds the term only.
      {"cats!BT!\r\ndogs!!animals\r\n", {{"CATS", {}}, {"DOGS", {}}}},
  };
  for (const auto& c : cases) {
    Reopen();
    ASSERT_TRUE(Import(c.Text, {}, c.Text.find('\t') != std::string::npos ? '\t' : '!')) << c.Text;
    EXPECT_EQ(AllTerms(*th_), c.Terms) << c.Text;
  }
  EXPECT_EQ(warnings_, Strings{});
  EXPECT_EQ(asked_, Strings{});
}

TEST_F(AsciiTest, EachLineEndEndsALineAndALastLineWithoutOneCounts) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    Reopen();
    ASSERT_TRUE(Import("a!BT!b" + end + "c!BT!d" + end + end + "e!BT!f"));
    EXPECT_EQ(AllTerms(*th_), (std::map<std::string, Strings>{{"A", {"1:B"}},
                                                              {"B", {"2:A"}},
                                                              {"C", {"1:D"}},
                                                              {"D", {"2:C"}},
                                                              {"E", {"1:F"}},
                                                              {"F", {"2:E"}}}));
    EXPECT_EQ(prompter_.Messages(),
              Strings{"message Information||Import complete from " + Path("in.txt") + "|OK"});
  }
}

TEST_F(AsciiTest, AnUnknownMnemonicIsAskedOnceWhenAnsweredAndMatchesExactly) {
  // Through the question itself, with a scripted prompter.
  TAsciiImportHooks hooks;
  hooks.Ask = [this](const std::string& mnemonic) {
    return AskUnknownMnemonic(prompter_, mnemonic);
  };
  hooks.Recorded = [this](int16_t linktype) { recorded_.push_back(linktype); };
  hooks.Warn = [this](int64_t line, const std::string& reason) {
    warnings_.push_back(std::to_string(line) + ": " + reason);
  };
  prompter_.InputNext("12");
  prompter_.InputNext("-3");
  prompter_.InputNext("x");
  prompter_.InputNext("256");
  ASSERT_TRUE(ImportAscii(*th_,
                          Write("in.txt", Lines({"a!XX!Note one", "b!XX!Note two", "c!bt!d",
                                                 "e!QQ!f", "g!QQ!h", "i!ZZ!j"})),
                          '!', prompter_, hooks));
  Strings inputs;
  for (const std::string& call : prompter_.Calls)
    if (call.rfind("input ", 0) == 0) inputs.push_back(call);
  EXPECT_EQ(inputs, (Strings{"input Unknown mnemonic|Linktype for \"XX\"|0",
                             "input Unknown mnemonic|Linktype for \"bt\"|0",
                             "input Unknown mnemonic|Linktype for \"QQ\"|0",
                             "input Unknown mnemonic|Linktype for \"QQ\"|0",
                             "input Unknown mnemonic|Linktype for \"ZZ\"|0"}));
  EXPECT_EQ(th_->LinktypeOfMnemonic("XX"), 12);
  EXPECT_EQ(recorded_, std::vector<int16_t>{12});
  // 12 has no reciprocal: its targets are notes and keep their case.
  EXPECT_EQ(Links(*th_, "A"), Strings{"12:Note one"});
  EXPECT_EQ(Links(*th_, "B"), Strings{"12:Note two"});
  // bt is not BT; -3, a non-number and 256 skip the link like 0, and the term stays.
  for (const char* term : {"C", "E", "G", "I"}) EXPECT_EQ(Links(*th_, term), Strings{}) << term;
  EXPECT_EQ(Links(*th_, "D"), Strings{"<none>"});
  EXPECT_EQ(warnings_, (Strings{"3: no linktype for \"bt\"", "4: no linktype for \"QQ\"",
                                "5: no linktype for \"QQ\"", "6: no linktype for \"ZZ\""}));
}

TEST_F(AsciiTest, LinesThatCannotSetTheirLinkKeepTheTermAndAreWarnedAbout) {
  th_->AddIncompatible(1, 3);
  Link({{"PETS", 3, "CATS"}});
  const std::string term241(241, 'T'), term242(242, 'T');
  const std::string note255(255, 'n'), note300(300, 'n');
  ASSERT_TRUE(Import(Lines({
      term241 + "!BT!ANIMALS",      // 1: the longest term
      term242 + "!BT!ANIMALS",      // 2: no term, no link
      "LONG TARGET!BT!" + term242,  // 3: a target that cannot be a key
      "LONG NOTE!SN!" + note255,    // 4: the longest note
      "LONGER NOTE!SN!" + note300,  // 5: cut to 256 bytes, too long for a note
      "SELF!RT!self",               // 6
      "PETS!BT!ANIMALS",            // 7: incompatible with PETS's RT
      "A+B!BT!ANIMALS",             // 8: a compound heading
      "KITTENS!BT!CATS+DOGS",       // 9: a compound target is linked
      "!BT!ANIMALS",                // 10: no heading
  })));
  EXPECT_EQ(Links(*th_, term241), Strings{"1:ANIMALS"});
  EXPECT_EQ(Links(*th_, term242), Strings{"<none>"});
  EXPECT_EQ(Links(*th_, "LONG TARGET"), Strings{});
  EXPECT_EQ(Links(*th_, "LONG NOTE"), Strings{"9:" + note255});
  EXPECT_EQ(Links(*th_, "LONGER NOTE"), Strings{});
  EXPECT_EQ(Links(*th_, "SELF"), Strings{});
  EXPECT_EQ(Links(*th_, "PETS"), Strings{"3:CATS"});
  EXPECT_EQ(Links(*th_, "A+B"), Strings{"<none>"});
  EXPECT_EQ(Links(*th_, "KITTENS"), Strings{"1:CATS+DOGS"});
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{"2:" + term241});
  EXPECT_EQ(warnings_,
            (Strings{"2: a term is at most 241 bytes long", "3: a term is at most 241 bytes long",
                     "5: a note is at most 255 bytes long", "6: A term cannot be linked to itself",
                     "7: Linktype 1 is incompatible with linktype 3",
                     "8: A compound term cannot be linked from",
                     "10: A empty term or note cannot be used"}));
}

TEST_F(AsciiTest, ABinaryFileOrAnEndlessLineNeverGrowsAFieldPast256Bytes) {
  std::mt19937_64 random(15);
  std::string binary(200000, '\0');
  for (char& c : binary) c = static_cast<char>(random() % 256);
  ASSERT_TRUE(Import(binary + std::string(300000, 'x') + "!SN!" + std::string(300000, 'y')));
  th_->FindKey(" ");
  for (std::string key = th_->GetKey(); !key.empty(); key = th_->GetKey()) {
    EXPECT_LE(key.size(), 241u);
    for (const std::string& link : Links(*th_, key)) EXPECT_LE(link.size(), 4u + 255u);
    th_->FindKey(key);
    if (!th_->NextKey()) break;
  }
}

TEST_F(AsciiTest, AnUnreadableFileIsAnErrorAndChangesNothing) {
  fs::create_directory(Path("folder"));
  for (const std::string& path : {Path("missing.txt"), Path("folder")}) {
    prompter_.Calls.clear();
    EXPECT_FALSE(ImportAscii(*th_, path, '!', prompter_, {}));
    EXPECT_EQ(prompter_.Messages(),
              Strings{"message Error||Error in reading from " + path + "|OK"});
  }
  EXPECT_EQ(AllTerms(*th_), (std::map<std::string, Strings>{}));
}

// ---- Round trips: export, import into a copy of the settings, export.

// A random thesaurus made with SetLink, and a plain model of the lines its export must hold.
class AsciiRoundTripTest : public AsciiTest {
 protected:
  using TModel = std::map<std::string, std::map<std::string, int>>;  // term -> target -> linktype

  void Build(uint64_t seed, size_t termCount, size_t linkCount) {
    std::mt19937_64 random(seed);
    std::set<std::string> terms{std::string(241, 'Z'), "A"};
    while (terms.size() < termCount) {
      std::string term;
      for (size_t n = 1 + random() % 12; n > 0; --n)
        term += static_cast<char>("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789&-'"[random() % 40]);
      if (term.front() != ' ') terms.insert(term);
    }
    const std::vector<std::string> list(terms.begin(), terms.end());
    for (const std::string& term : list) {
      th_->AddTerm(term);
      model_[term];
    }
    const int reciprocal[] = {0, 2, 1, 3, 0, 0, 0, 7, 0, 0};
    for (size_t n = 0; n < linkCount; ++n) {
      const std::string& from = list[random() % list.size()];
      const int linktype = std::vector<int>{1, 2, 3, 7, 9}[random() % 5];
      std::string to = list[random() % list.size()];
      if (linktype == 9) {
        to = n % 50 == 0 ? std::string(255, 'n') : "Note " + std::to_string(random() % 100);
      } else if (to == from) {
        continue;
      }
      th_->SetLink(static_cast<int16_t>(linktype), from, to);
      ASSERT_EQ(th_->LinkResult, 0);
      model_[from][to] = linktype;
      if (reciprocal[linktype] != 0) model_[to][from] = reciprocal[linktype];
    }
  }

  // The model's export: each term's links by ascending linktype, then target.
  std::string ModelText() const {
    const std::map<int, std::string> mnemonics = {
        {1, "BT"}, {2, "NT"}, {3, "RT"}, {7, ""}, {9, "SN"}};
    std::string text;
    for (const auto& [term, targets] : model_) {
      std::set<std::tuple<int, std::string>> ordered;
      for (const auto& [target, linktype] : targets) ordered.insert({linktype, target});
      for (const auto& [linktype, target] : ordered)
        text += term + "!" + mnemonics.at(linktype) + "!" + target + "\r\n";
      if (targets.empty()) text += term + "!!\r\n";
    }
    return text;
  }

  // Imports `text` into a new thesaurus with this one's settings and gives that one's export.
  std::string ReimportedExport(const std::string& text) {
    const std::string copy = "copy" + std::to_string(++copies_);
    th_->CreateTemplate(Path(copy));
    th_ = Open(copy);
    EXPECT_TRUE(Import(text));
    EXPECT_EQ(warnings_, Strings{});
    return Export();
  }

  TModel model_;
  int copies_ = 0;
};

TEST_F(AsciiRoundTripTest, ARandomThesaurusGoesOutAsItsModelAndComesBackUnchanged) {
  Build(0xA5C11, 400, 1500);
  EXPECT_EQ(Export(), ModelText());
  // A linktype without mnemonic cannot come back: give it one for the round trip.
  th_->SetMnemonic(7, "SEE");
  const std::string text = Export();
  EXPECT_EQ(ReimportedExport(text), text);
}

TEST_F(AsciiRoundTripTest, TheRealThesauriComeBackUnchanged) {
  const fs::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  th_ = Open("stw");
  const std::vector<std::tuple<int16_t, std::string, int16_t>> linktypes = {
      {1, "SN", 0}, {2, "CN", 0}, {3, "HN", 0}, {4, "USE", 5}, {6, "BT", 7}, {8, "RT", 8}};
  for (const auto& [linktype, mnemonic, reciprocal] : linktypes) {
    th_->SetMnemonic(linktype, mnemonic);
    if (reciprocal != 0) th_->SetReciprocal(linktype, reciprocal);
  }
  th_->SetMnemonic(5, "UF");
  th_->SetMnemonic(7, "NT");
  for (const char* name : {"stw-small.txt", "stw-full.txt"}) {
    const std::string original = FileText((data / "thesauri" / name).string());
    th_->CreateTemplate(Path(name));
    th_ = Open(name);
    ASSERT_TRUE(Import(original));
    EXPECT_EQ(warnings_, Strings{});
    // The same lines, each term's links in record order rather than the file's.
    const std::string text = Export();
    EXPECT_TRUE(SortedLines(text) == SortedLines(original)) << name;
    EXPECT_TRUE(ReimportedExport(text) == text) << name;
  }
}

}  // namespace
}  // namespace ravo::testing
