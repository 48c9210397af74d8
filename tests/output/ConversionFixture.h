// Test fixture for the conversions and imports: input files in a scratch folder, a recording
// prompter and report, and the made thesaurus opened for reading.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "output/ConversionReport.h"
#include "storage/PackFile.h"
#include "thesaurus/ThesaurusFixture.h"

namespace ravo::testing {

// The lines of a text file, each ended by `end`.
inline std::string Lines(const Strings& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Keeps the bulk writer window's texts as lines: "begin PATH", "+TEXT", "=TEXT", "end", "made
// PATH".
class TRecordingReport : public TConversionReport {
 public:
  void Begin(const std::string& newPath) override { Calls.push_back("begin " + newPath); }
  void AppendText(const std::string& text) override { Calls.push_back("+" + text); }
  void ReplaceText(const std::string& text) override { Calls.push_back("=" + text); }
  void End() override { Calls.push_back("end"); }
  void Made(const std::string& newPath) override { Calls.push_back("made " + newPath); }
  Strings Calls;
};

// A verification's report, unread: the outcome says enough.
class TQuietReport : public TPackReport {
 public:
  void ReportLine(const std::string&) override {}
};

class ConversionTest : public ThesaurusTest {
 protected:
  // Writes `text` as the file `name` in the scratch folder and gives its path.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

  // The thesaurus file at `path` opened read-only.
  std::unique_ptr<TThesaur> OpenFile(const std::string& path) {
    return std::make_unique<TThesaur>(ThesaurusBaseName(path), prompter_, lists_,
                                      TIDBAccess::ReadOnly);
  }

  // Every term of `th` (keys from " " on) with its links, as LinksOf gives them.
  static std::map<std::string, Strings> AllTerms(TThesaur& th) {
    std::map<std::string, Strings> terms;
    th.FindKey(" ");
    for (std::string key = th.GetKey(); !key.empty(); key = th.GetKey()) {
      terms[key] = LinksOf(th, key);
      th.FindKey(key);
      // A key that does not sort after the one before (a faulty index) ends the walk.
      if (!th.NextKey() || th.GetKey() <= key) break;
    }
    return terms;
  }

  // The linktype table as "MNEMONIC=linktype/reciprocal".
  static Strings LinktypeTable(const TThesaur& th) {
    Strings out;
    for (const TStringPair& entry : th.Linktypes)
      out.push_back(entry.Text + "=" + std::to_string(entry.Pair.First) + "/" +
                    std::to_string(entry.Pair.Second));
    return out;
  }

  static bool VerifiesClean(const std::string& path) {
    TQuietReport report;
    const TPackResult result = VerifyFile(path, report);
    return result.Outcome == TPackOutcome::Verified && !result.ErrorFound;
  }

  TRecordingReport report_;
};

}  // namespace ravo::testing
