// Tests of the sample thesaurus that the build makes from samples/sample-thesaurus.txt.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ravo::testing {
namespace {

// Reads the built sample thesaurus through the program and compares what it prints with fixed
// text. RavoOnSample() builds a shell command, runs it through a pipe and returns exit status and
// output; Ok() adds the check for status 0. The tests share the one sample file, so they must keep
// to commands that read it.
struct TRun {
  int Status;
  std::string Out;
};

// Wraps a word in single quotes, where the shell expands nothing. A quote inside the word ends the
// quoting, adds an escaped quote and starts the quoting again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `ravo COMMAND SAMPLE ARGS...`, reading only, and captures its standard output.
TRun RavoOnSample(const std::string& command, const std::vector<std::string>& args = {}) {
  // The command stays unquoted, so it must be a plain word; the arguments go through
  // ShellQuoted().
  std::string line = ShellQuoted(RAVO_BIN) + " " + command + " " + ShellQuoted(RAVO_SAMPLE);
  for (const std::string& arg : args) line += " " + ShellQuoted(arg);
  FILE* pipe = ::popen((line + " </dev/null").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  // A program ended by a signal has no exit code and gives -1, as does a pipe that could not be
  // opened.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A failed check does not end the test, and the output is still returned for comparison.
std::string Ok(const std::string& command, const std::vector<std::string>& args = {}) {
  const TRun run = RavoOnSample(command, args);
  EXPECT_EQ(run.Status, 0) << command << (args.empty() ? "" : " " + args[0]);
  return run.Out;
}

TEST(Sample, HoldsTheLinktypesAndSettingsOfItsSource) {
  EXPECT_EQ(Ok("linktypes"),
            "1\tSN\t0\t0\t0\t0\n"
            "2\tUSE\t3\t0\t100\t2\n"
            "3\tUF\t2\t0\t100\t3\n"
            "4\tBT\t5\t0\t50\t5\n"
            "5\tNT\t4\t0\t70\t4\n"
            "6\tRT\t6\t0\t40\t6\n"
            "7\tKW\t0\t0\t20\t7\n");
  EXPECT_EQ(Ok("keyword"), "linktype\t7\nsuffix\t*\nplurals\toff\n");
  // USE (2) and BT (4) exclude each other.
  EXPECT_EQ(Ok("incompatible"), "2\t4\n");
  EXPECT_EQ(RavoOnSample("verify").Status, 0) << "the sample is damaged";
}

TEST(Sample, TermsCarryTheirReferencesBothWaysAndTheirNotes) {
  const struct {
    const char* Term;
    const char* Links;
  } kCases[] = {
      {"TEA",
       "SN\tThe cured leaves of the tea plant, and the drink brewed from them.\n"
       "NT\tBLACK TEA\nNT\tGREEN TEA\nNT\tOOLONG TEA\nNT\tPU-ERH TEA\nNT\tWHITE TEA\n"
       "RT\tHERBAL INFUSIONS\nRT\tTEA PLANT\n"},
      {"BLACK TEA",
       "BT\tTEA\nNT\tASSAM TEA\nNT\tCEYLON TEA\nNT\tDARJEELING TEA\nNT\tEARL GREY\n"
       "NT\tMASALA CHAI\n"},
      // A quoted note with doubled quotes and a semicolon, and a folded accented term.
      {"HERBAL INFUSIONS",
       "SN\tDrinks steeped from plants other than the tea plant; often called \"herbal tea\".\n"
       "UF\tTISANES\nNT\tCHAMOMILE\nNT\tMATE\nNT\tPEPPERMINT\nNT\tROOIBOS\nRT\tTEA\n"},
      {"MATE",
       "SN\tYerba maté leaves, steeped in a gourd and sipped through a metal straw.\n"
       "UF\tYERBA MATE\nBT\tHERBAL INFUSIONS\n"},
      {"YERBA MATE", "USE\tMATE\n"},
      {"GONGFU TEA", "BT\tTEA CUSTOMS\nRT\tGAIWAN\nRT\tOOLONG TEA\n"},
  };
  for (const auto& [term, links] : kCases) EXPECT_EQ(Ok("show", {term}), links) << term;
}

TEST(Sample, KeywordEntriesLeaveOutTheFirstWordAndTheStopWords) {
  EXPECT_EQ(Ok("show", {"CEREMONY*"}), "KW\tJAPANESE TEA CEREMONY\n");
  EXPECT_NE(Ok("show", {"TEA*"}).find("KW\tHISTORY OF TEA\n"), std::string::npos);
  const std::string terms = Ok("terms", {"--all"});
  // JAPANESE and HISTORY begin their terms and OF is a stop word, so none of them gets an entry.
  for (const char* absent : {"OF*\n", "JAPANESE*\n", "HISTORY*\n"})
    EXPECT_EQ(terms.find(absent), std::string::npos) << absent;
}

}  // namespace
}  // namespace ravo::testing
