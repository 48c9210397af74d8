// `ravo check`: the consistency report of a thesaurus, and the mending of what can be mended.
#include <iostream>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "thesaurus/Consistency.h"

namespace ravo::cli {
namespace {

// Checks a thesaurus for consistency, mends it on request and reports in plain lines or as JSON.
// Check gathers the findings, then the fixes when --fix is given, and hands both lists to one of
// the two printers. The findings are taken before mending and are not gathered again, so they show
// the state the file was in. The exit status is worked out outside the callback, from a flag that
// the callback sets.
constexpr const char* kCheckUsage = "FILE [--fix] [--json] [--stoplist PATH] [--suffixes PATH]";

// A JSON string of stored text: UTF-8, with quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& stored) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // ToConsole runs first, so its escapes are escaped again for JSON: a stored tab becomes the four
  // characters \x09 and is written as \\x09. A reader that decodes the JSON gets the same text as
  // the terminal shows.
  for (const char c : ToConsole(stored)) {
    // The unsigned copy matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and count as less than 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + '"';
}

void PrintJson(const TThesaur& th, const std::vector<TFinding>& findings,
               const std::vector<TFixOutcome>& fixes, bool fixing) {
  std::cout << "{\"findings\": [";
  for (size_t i = 0; i < findings.size(); ++i) {
    const TFinding& f = findings[i];
    // The separator goes before each item, with a comma from the second one on, so no comma trails
    // the last.
    std::cout << (i ? ",\n  " : "\n  ") << "{\"kind\": \"" << FindingKindName(f.Kind)
              << "\", \"term\": " << JsonString(f.Term) << ", \"target\": " << JsonString(f.Target)
              << ", \"linktype\": " << f.Linktype << ", \"terms\": [";
    for (size_t t = 0; t < f.Terms.size(); ++t)
      std::cout << (t ? ", " : "") << JsonString(f.Terms[t]);
    std::cout << "], \"fixable\": " << (IsFixable(f.Kind) ? "true" : "false")
              << ", \"text\": " << JsonString(DescribeFinding(th, f)) << "}";
  }
  // An empty list closes on the same line, as []; otherwise the bracket gets its own line.
  std::cout << (findings.empty() ? "]" : "\n]");
  // The test is on fixing and not on the list, so a --fix run with nothing to mend still writes an
  // empty "fixes" array, and a run without --fix has no such key.
  if (fixing) {
    std::cout << ",\n\"fixes\": [";
    for (size_t i = 0; i < fixes.size(); ++i)
      std::cout << (i ? ",\n  " : "\n  ")
                << "{\"changed\": " << (fixes[i].Changed ? "true" : "false")
                << ", \"text\": " << JsonString(fixes[i].Text) << "}";
    std::cout << (fixes.empty() ? "]" : "\n]");
  }
  std::cout << "}\n";
}

void PrintText(const TThesaur& th, const std::vector<TFinding>& findings,
               const std::vector<TFixOutcome>& fixes) {
  // The findings come first and the fixes after them, so with --fix a mended fault is listed in
  // both parts.
  for (const TFinding& f : findings) PrintLine({FindingKindName(f.Kind), DescribeFinding(th, f)});
  for (const TFixOutcome& fix : fixes) PrintLine({fix.Changed ? "fixed" : "not fixed", fix.Text});
}

int Check(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}), {"fix", "json"});
  if (const int status = LineStatus(args, 1, 1, "check", kCheckUsage)) return status;
  const bool fixing = args.Has("fix");
  // The callback sets this by reference, because its own return value is kept for the success of
  // the work on the file.
  bool found = false;
  // The file keeps what --fix changed although the command's status says faults were found.
  const int status =
      WithThesaurus(args.Positional()[0], args, prompter, fixing ? TFileUse::Write : TFileUse::Read,
                    [&](TThesaur& th) {
                      const std::vector<TFinding> findings = CheckConsistency(th, prompter);
                      const std::vector<TFixOutcome> fixes =
                          fixing ? FixFindings(th, findings) : std::vector<TFixOutcome>{};
                      if (args.Has("json"))
                        PrintJson(th, findings, fixes, fixing);
                      else
                        PrintText(th, findings, fixes);
                      found = !findings.empty();
                      return 0;
                    });
  // A failure of WithThesaurus takes precedence. Otherwise findings give 1 even when --fix mended
  // them all; a later run that finds nothing gives 0.
  return status != 0 ? status : (found ? 1 : 0);
}

const TCommandGroup kCheckCommand(
    65, {{"check", kCheckUsage,
          "reports structural faults, one a line (kind, tab, what is wrong): references without "
          "their reciprocal or to terms that do not exist, cycles of broader terms, lead-in terms "
          "that lead to lead-in terms or have other references, terms without references, "
          "headings that differ only in punctuation or blanks, linktypes without mnemonics, "
          "keyword entries pointing nowhere; --fix adds the missing reciprocals and removes the "
          "dangling references; status 1 when anything was found",
          Check}});

}  // namespace
}  // namespace ravo::cli
