// export_bench: the JavaScript, XML and HTML exports of large thesauri, each against SQLite doing
// the same walk over the same terms and links and writing the same text with stdio; and the
// ASCII export and import against SQLite on the same lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsciiExchangeBench.h"
#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "ThesaurusWorkload.h"
#include "output/ConversionReport.h"
#include "output/DelimitedConversion.h"
#include "output/HtmlExport.h"
#include "output/JavaScriptExport.h"
#include "output/XmlExport.h"
#include "platform/Utf8.h"
#include "thesaurus/TermWalk.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

// The two generated sizes lie a factor of ten apart. Both are measured against SQLite, and the
// small one is also the base of the scaling ratio.
constexpr size_t kSmallSize = 10000;
constexpr size_t kLargeSize = 100000;
constexpr double kRatioTarget = 1.5;    // an export / SQLite's walk writing the same text
constexpr double kScalingTarget = 2.0;  // per term at 100,000 / at 10,000

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("export_bench");
  return scratch;
}

// ---- The data sets: our thesaurus, and the same terms and links in SQLite --------------------

void Check(int status, sqlite3* db) {
  // SQLite has three codes for success here: OK from most calls, ROW and DONE from a step. The
  // message is read from the connection, so it must be the one the failing call used.
  if (status != SQLITE_OK && status != SQLITE_DONE && status != SQLITE_ROW)
    throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
}

// Owns one prepared statement, used in the order Bind, Step until it returns false, Reset. SQLite
// refuses a bind on a statement that was stepped and not reset. Statements must be destroyed
// before their connection is closed, which the floors ensure by keeping them as locals while the
// data set owns the connection.
class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : db_(db) {
    // When preparing fails, SQLite leaves the statement null, so the throw from this constructor
    // leaks nothing although the destructor will not run.
    Check(sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr), db);
  }
  ~TStatement() { sqlite3_finalize(statement_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  TStatement& Bind(int index, std::string_view text) {
    // Text is bound as a blob because the key columns hold blobs: SQLite never finds a text value
    // equal to a blob, and blobs compare byte by byte. SQLITE_STATIC means no copy is made, so the
    // caller's bytes must stay alive and unchanged until Reset.
    Check(sqlite3_bind_blob(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_STATIC),
          db_);
    return *this;
  }
  TStatement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value), db_);
    return *this;
  }
  bool Step() {
    const int status = sqlite3_step(statement_);
    Check(status, db_);
    return status == SQLITE_ROW;
  }
  // Clears the bindings as well as rewinding, so no pointer to a caller's bytes is left behind and
  // each parameter has to be bound again.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // The view points into SQLite's own memory and ends with the next Step, Reset or destruction of
  // this statement. Copy it to keep it longer.
  std::string_view Text(int column) const {
    return {static_cast<const char*>(sqlite3_column_blob(statement_, column)),
            static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
  }
  int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Holds everything one comparison reads, for our side and for the floor. The destructor body
// closes the database before the members go, and closing a null handle does nothing, so a set that
// failed before the open can be destroyed too.
struct TDataSet {
  TRecordingPrompter Prompter;
  std::unique_ptr<TThesaur> Thesaurus;
  sqlite3* Db = nullptr;
  std::vector<std::string> XmlRules;
  std::string TargetList;  // one line per term, as a created target list has them
  ~TDataSet() { sqlite3_close(Db); }
};

// The live terms of `thesaurus` with their index in key order, and their links by record order.
void CopyIntoSqlite(TThesaur& thesaurus, sqlite3* db) {
  // Without rowids each table is stored in the order of its primary key, so the floors read terms
  // by key and links by term and seq without a sort. Journal and syncing are off and all inserts
  // share one transaction, which keeps the setup short.
  Check(sqlite3_exec(db,
                     "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                     "CREATE TABLE terms(key BLOB PRIMARY KEY, idx INTEGER) WITHOUT ROWID;"
                     "CREATE TABLE links(term BLOB, seq INTEGER, linktype INTEGER, target BLOB,"
                     " PRIMARY KEY(term, seq)) WITHOUT ROWID; BEGIN",
                     nullptr, nullptr, nullptr),
        db);
  TStatement term(db, "INSERT INTO terms VALUES(?, ?)");
  TStatement link(db, "INSERT INTO links VALUES(?, ?, ?, ?)");
  TRecordingPrompter quiet;
  // Position of the term in the walk. JsFloor writes it as a reference into an array it fills in
  // key order, so the walk must visit terms in the byte order of their keys for the numbers to
  // fit.
  int64_t index = 0;
  TStringPairList links;
  ForEachTerm(thesaurus, " ", "", [&](const std::string& key) {
    term.Bind(1, key).Bind(2, index++);
    term.Step();
    term.Reset();
    links.clear();
    thesaurus.ReadLinks(links);
    // The position in the list becomes seq, and ORDER BY seq later gives the links back in record
    // order. The bound strings in key and links live until the Reset below, as the static binding
    // requires.
    for (size_t i = 0; i < links.size(); ++i) {
      link.Bind(1, key).Bind(2, static_cast<int64_t>(i)).Bind(3, links[i].Pair.First);
      link.Bind(4, links[i].Text);
      link.Step();
      link.Reset();
    }
  });
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Opens `base`.the, follows every linktype at level 1, and copies it into SQLite.
std::unique_ptr<TDataSet> OpenDataSet(const std::string& base, std::vector<std::string> rules) {
  auto set = std::make_unique<TDataSet>();
  set->Thesaurus = std::make_unique<TThesaur>(base, set->Prompter, kNoWordLists);
  TThesaur& thesaurus = *set->Thesaurus;
  // The format name ends up in the titles of the HTML pages, and level 1 matches HtmlFloor, which
  // writes just the direct links of a term.
  thesaurus.FormatName = "ALL";
  thesaurus.Levels = 1;
  // Follows the linktypes known at this point. Generated names its linktypes after this call and
  // so adds them to the followed ones itself.
  for (const TStringPair& entry : thesaurus.Linktypes) thesaurus.Followed.Add(entry.Pair.First);
  set->XmlRules = std::move(rules);
  // SQLite can hand out a handle even when opening fails. It is stored in the set before the
  // status is checked, so the set's destructor closes it in that case as well.
  Check(sqlite3_open((base + ".db").c_str(), &set->Db), set->Db);
  CopyIntoSqlite(thesaurus, set->Db);
  std::string list;
  ForEachTerm(thesaurus, " ", "", [&](const std::string& key) {
    // For a term whose escaped name is NAME the line reads "other.htm#NAME","NAME". The name is
    // escaped because HtmlFloor looks linked terms up by their escaped form.
    const std::string name = EscapeHtml(key);
    list += "\"other.htm#" + name + "\",\"" + name + "\"\r\n";
  });
  set->TargetList = base + "-targets.txt";
  // The stream is a temporary, closed at the end of this statement, so the list is on disk before
  // an export loads it.
  std::ofstream(set->TargetList, std::ios::binary) << list;
  return set;
}

// The data sets by name: "N" generated terms with two reciprocal links each, "stw" the real one.
std::map<std::string, std::unique_ptr<TDataSet>>& DataSets() {
  static std::map<std::string, std::unique_ptr<TDataSet>> sets;
  return sets;
}

// Each rule is a linktype number, a colon and the element to write; XmlFloor splits it at the
// first colon, so 1:parent makes links of type 1 parent elements.
const std::vector<std::string> kGeneratedRules = {"1:parent", "2:child", "3:relatedTerm"};

TDataSet& Generated(size_t size) {
  const std::string name = std::to_string(size);
  auto found = DataSets().find(name);
  if (found != DataSets().end()) return *found->second;
  const fs::path file = Scratch().File("terms-" + name + ".the");
  BuildThesaurus(file, Workload(size));
  auto set = OpenDataSet(fs::path(file).replace_extension().string(), kGeneratedRules);
  // Setting the mnemonics after the copy into SQLite is fine: the tables hold linktype numbers,
  // and the floors take the mnemonics from the thesaurus itself.
  set->Thesaurus->SetMnemonic(kBroader, "BT");
  set->Thesaurus->SetMnemonic(kNarrower, "NT");
  set->Thesaurus->SetMnemonic(kRelated, "RT");
  for (const int16_t linktype : {kBroader, kNarrower, kRelated})
    set->Thesaurus->Followed.Add(linktype);
  return *DataSets().emplace(name, std::move(set)).first->second;
}

// stw-full converted from its delimited text, with the linktypes of that layout; null without
// the shared data.
TDataSet* RealThesaurus() {
  // The lambda runs once, and a null result is kept like a real one, so later calls do not look
  // for the data again.
  static TDataSet* made = []() -> TDataSet* {
    const fs::path data = SharedData();
    if (data.empty()) return nullptr;
    const std::string base = Scratch().File("stw-full").string();
    fs::copy_file(data / "thesauri" / "stw-full.txt", base + ".txt");
    {
      // The inner block ends the life of the settings thesaurus before the conversion below is
      // given its file.
      TRecordingPrompter prompter;
      TThesaur settings(Scratch().File("six").string(), prompter, kNoWordLists);
      // Mnemonics are set in a first pass and reciprocals in a second, so both linktypes of a pair
      // have their mnemonic before they are tied together.
      for (const TLinktype& linktype : kDelimitedLinktypes)
        settings.SetMnemonic(linktype.Number, linktype.Mnemonic);
      for (const TLinktype& linktype : kDelimitedLinktypes)
        if (linktype.Reciprocal != 0) settings.SetReciprocal(linktype.Number, linktype.Reciprocal);
    }
    TSilentConversionReport report;
    TRecordingPrompter prompter;
    ConvertDelimitedFile(base + ".txt", '!', Scratch().File("six.the").string(), prompter, report,
                         kNoWordLists);
    auto set = OpenDataSet(base, {"1:note", "2:note", "3:note", "4:syn", "5:alt", "6:parent",
                                  "7:child", "8:relatedTerm"});
    return DataSets().emplace("stw", std::move(set)).first->second.get();
  }();
  return made;
}

// ---- The floors: SQLite's walk writing the same text with stdio ------------------------------

class TStdioFile {
 public:
  // Opened in binary mode, so the carriage returns and line feeds reach the file exactly as given,
  // which the byte comparison with the export needs.
  explicit TStdioFile(const fs::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) throw std::runtime_error("cannot create " + path.string());
  }
  ~TStdioFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  TStdioFile(const TStdioFile&) = delete;
  TStdioFile& operator=(const TStdioFile&) = delete;
  void Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      throw std::runtime_error("cannot write " + path_.string());
  }
  void Line(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  // stdio may hold bytes back until fclose, so a full disk can first show here; the destructor
  // would drop that error. The member is cleared before closing, so the destructor does not close
  // the file a second time when this throws.
  void Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path_.string());
  }

 private:
  fs::path path_;
  std::FILE* file_;
};

// Items must already be escaped for a script. The items A and B give var NAME = new Array("A",
// then a line break, then "B"), and an empty list gives new Array().
void WriteJsArray(TStdioFile& out, std::string_view name, const std::vector<std::string>& items) {
  out.Write("var ");
  out.Write(name);
  out.Write(" = new Array(");
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.Write(",\r\n");
    out.Write("\"");
    out.Write(items[i]);
    out.Write("\"");
  }
  out.Write(")\r\n");
}

void JsFloor(TDataSet& set, const fs::path& path) {
  TStdioFile out(path);
  std::vector<std::string> mnemonics;
  for (const TStringPair& entry : set.Thesaurus->Linktypes) {
    if (entry.Pair.First < 1) continue;
    const auto number = static_cast<size_t>(entry.Pair.First);
    // The script finds a mnemonic by linktype number, so the array has a slot for each number up
    // to the highest: types 1 to 3 give four slots, with slot 0 empty. On a repeated number the
    // first mnemonic that is not empty stays.
    if (mnemonics.size() <= number) mnemonics.resize(number + 1);
    if (mnemonics[number].empty()) mnemonics[number] = EscapeScript(entry.Text);
  }
  WriteJsArray(out, "mnemonics", mnemonics);
  std::vector<std::string> terms;
  TStatement keys(set.Db, "SELECT key FROM terms ORDER BY key");
  while (keys.Step()) terms.push_back(EscapeScript(keys.Text(0)));
  WriteJsArray(out, "terms", terms);
  TStatement links(set.Db, "SELECT linktype, target FROM links WHERE term = ? ORDER BY seq");
  TStatement index(set.Db, "SELECT idx FROM terms WHERE key = ?");
  std::vector<std::string> encoded;
  encoded.reserve(terms.size());
  // The same statement supplies the term names and then, rewound, the walk over the links, so
  // terms and links have the same order and length.
  keys.Reset();
  while (keys.Step()) {
    // A linktype is written after $ when it changes, and each target after #: its index if it is a
    // term, otherwise its escaped text. Two links of type 1 to terms 5 and 7 and one of type 3 to
    // an unknown X give $1#5#7$3#X. The flag first is needed because a leading linktype 0 would
    // equal the starting value of previous.
    std::string text;
    int64_t previous = 0;
    bool first = true;
    // Bound without a copy from the current row of keys, so links has to be reset before keys
    // steps on.
    links.Bind(1, keys.Text(0));
    while (links.Step()) {
      const int64_t linktype = links.Int(0);
      if (first || linktype != previous) text += "$" + std::to_string(linktype);
      first = false;
      previous = linktype;
      text += "#";
      index.Bind(1, links.Text(1));
      text += index.Step() ? std::to_string(index.Int(0)) : EscapeScript(links.Text(1));
      index.Reset();
    }
    links.Reset();
    encoded.push_back(std::move(text));
  }
  WriteJsArray(out, "links", encoded);
  out.Close();
}

void XmlFloor(TDataSet& set, const fs::path& path) {
  std::map<int64_t, std::string> kinds;  // the bench's rules have one line a linktype, no exclude
  // Turns the rules into a map from linktype number to element name; a later rule for the same
  // number would replace the earlier one.
  for (const std::string& rule : set.XmlRules)
    kinds[std::stoll(rule.substr(0, rule.find(':')))] = rule.substr(rule.find(':') + 1);
  TStdioFile out(path);
  const std::string name = XmlWorkName(set.Thesaurus->FileName());
  for (const std::string& line :
       {std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        std::string("<!DOCTYPE VocLoadFile SYSTEM \"vocload.dtd\">"), std::string("<VocLoadFile>"),
        std::string("<SrcVocab>"), std::string("<SVHeader>"), "<workNum>" + name + "</workNum>",
        std::string("<UIDprefix></UIDprefix>"), "<displayTitle>" + name + "</displayTitle>",
        std::string("</SVHeader>")})
    out.Line(line);
  // Takes the keys whose first byte is A to Z: X'41' is A, and X'5B' is the byte after Z, so ZULU
  // is in while digits and lower case are out.
  TStatement keys(set.Db, "SELECT key FROM terms WHERE key >= X'41' AND key < X'5B' ORDER BY key");
  TStatement links(set.Db, "SELECT linktype, target FROM links WHERE term = ? ORDER BY seq");
  while (keys.Step()) {
    // The UID is made from the label after XML escaping but before the change to UTF-8. References
    // further down go through the same two steps, otherwise UREF and UID would not match.
    const std::string label = EscapeXml(keys.Text(0));
    out.Line("<SVTerm UID=\"" + MakeUid(label) + "\">");
    out.Line("<label>" + Cp1252ToUtf8(label) + "</label>");
    links.Bind(1, keys.Text(0));
    while (links.Step()) {
      const auto kind = kinds.find(links.Int(0));
      if (kind == kinds.end()) continue;
      const std::string& element = kind->second;
      // These three elements point at another term by UID and are empty; others carry the target
      // as text. A link whose type has no rule has already been skipped.
      if (element == "parent" || element == "child" || element == "relatedTerm")
        out.Line("<" + element + " UREF=\"" + MakeUid(EscapeXml(links.Text(1))) + "\"/>");
      else
        out.Line("<" + element + ">" + Cp1252ToUtf8(EscapeXml(links.Text(1))) + "</" + element +
                 ">");
    }
    links.Reset();
    out.Line("</SVTerm>");
  }
  out.Line("</SrcVocab>");
  out.Line("</VocLoadFile>");
  out.Close();
}

// The pages of split 1, levels 1, every linktype followed, no excluders: each reference target
// looked up and its links read, as the export reads them for its label.
void HtmlFloor(TDataSet& set, const fs::path& folder, bool targets) {
  TThesaur& thesaurus = *set.Thesaurus;
  TTargetList list;
  if (targets) list = *LoadTargetList(set.TargetList, set.Prompter);
  const auto writeTargets = [&](TStdioFile& out, const std::string& name) {
    // The binary search needs the list sorted by name. Entries with the same name lie next to each
    // other, and each gets its own link.
    auto it =
        std::lower_bound(list.begin(), list.end(), name,
                         [](const auto& entry, const std::string& n) { return entry.first < n; });
    for (; it != list.end() && it->first == name; ++it)
      out.Line("<a href=\"" + it->second + "\">==&gt;</a>");
  };
  const std::string title = "Thesaurus " + thesaurus.FormatName + " ";
  std::unique_ptr<TStdioFile> page;
  std::string prefix, pageStart, last;
  std::vector<std::string> contents;
  // Ends the current page. The prefix of the following page gives a Next link; null marks the last
  // page, which has none.
  const auto endPage = [&](const std::string* next) {
    page->Line("<hr>");
    page->Line("<a href=\"out.htm\">Home</a>");
    if (next) page->Line("<a href=\"out" + *next + ".htm\">Next</a>");
    page->Line("</body>");
    page->Line("</html>");
    page->Close();
  };
  std::map<int64_t, std::string> mnemonics;
  TStatement keys(set.Db, "SELECT key FROM terms WHERE key >= X'41' AND key < X'5B' ORDER BY key");
  TStatement links(set.Db, "SELECT linktype, target FROM links WHERE term = ? ORDER BY seq");
  TStatement live(set.Db, "SELECT 1 FROM terms WHERE key = ?");
  TStatement read(set.Db, "SELECT linktype, target FROM links WHERE term = ? ORDER BY seq");
  while (keys.Step()) {
    const std::string name = EscapeHtml(keys.Text(0));
    const std::string p = PagePrefix(name, 1);
    // Terms come in key order, so a change of prefix starts a new page. The new file is created
    // first, then the old page is ended with a link to it, and then the new one takes its place.
    if (!page || p != prefix) {
      auto next = std::make_unique<TStdioFile>(folder / ("out" + p + ".htm"));
      const bool first = !page;
      if (!first) {
        contents.push_back(pageStart + last);
        endPage(&p);
      }
      page = std::move(next);
      for (const std::string& line :
           {std::string("<html>"), std::string("<head>"), "<title>" + title + p + "</title>",
            std::string("<body>"), "<h1>" + title + p + "</h1>", std::string("<hr>"),
            std::string("<a href=\"out.htm\">Home</a>")})
        page->Line(line);
      // Here prefix still names the page before; it must not be updated until this link is
      // written.
      if (!first) page->Line("<a href=\"out" + prefix + ".htm\">Previous</a>");
      page->Line("<hr>");
      prefix = p;
      // Start of the contents entry, completed with the last term when the page ends. A page from
      // ABBEY to AXLE gives AABBEY - AXLE: the first character names the file and the rest is the
      // text shown.
      pageStart = p + name + " - ";
    }
    page->Line("<h2><a name=\"" + name + "\">" + name + "</a>");
    writeTargets(*page, name);
    page->Line("</h2>");
    page->Line("<ul>");
    links.Bind(1, keys.Text(0));
    int64_t previous = 0;
    bool any = false;
    while (links.Step()) {
      const int64_t linktype = links.Int(0);
      // Links of one type that follow each other share a list. A change of type closes the open
      // list, if there is one, and starts the next under its mnemonic.
      if (!any || linktype != previous) {
        if (any) page->Line("</ul>");
        auto mnemonic = mnemonics.find(linktype);
        if (mnemonic == mnemonics.end())
          mnemonic =
              mnemonics.emplace(linktype, thesaurus.GetMnemonic(static_cast<int16_t>(linktype)))
                  .first;
        page->Line("<li>" + mnemonic->second);
        page->Line("<ul>");
      }
      previous = linktype;
      any = true;
      page->Write("<li>");
      const std::string target(links.Text(1));
      // A target may join several terms with plus signs, and each part is looked up alone.
      // WOOD+GLUE is cut at position 4 into WOOD, then from position 5 into GLUE, where no further
      // plus is found and the loop ends.
      size_t start = 0;
      for (;;) {
        const size_t plus = target.find('+', start);
        const std::string part =
            target.substr(start, plus == std::string::npos ? plus : plus - start);
        live.Bind(1, part);
        // A part outside A to Z is not looked up, since the walk makes no page for it to link to.
        // The Reset below is needed even then, because the binding points at part, which ends with
        // this pass.
        bool linked = InTermRange(part, "A", "Z") && live.Step();
        live.Reset();
        if (linked) {
          read.Bind(1, part);
          size_t count = 0;
          while (read.Step()) ++count;
          read.Reset();
          benchmark::DoNotOptimize(count);
          const std::string partName = EscapeHtml(part);
          page->Write("<a href=\"out" + PagePrefix(partName, 1) + ".htm#" + partName + "\">" +
                      partName + "</a>");
          writeTargets(*page, partName);
        } else {
          // A part without a link is written as stored, without HTML escaping, and looked up in
          // the target list in the same form; the comparison with the export depends on these
          // bytes.
          page->Write(part);
          writeTargets(*page, part);
        }
        if (plus == std::string::npos) break;
        page->Write("+");
        start = plus + 1;
      }
      page->Write("\r\n");
    }
    links.Reset();
    if (any) page->Line("</ul>");
    page->Line("</ul>");
    last = name;
  }
  // With no term from A to Z there is no page, and the contents page is not written either.
  if (!page) return;
  contents.push_back(pageStart + last);
  endPage(nullptr);
  TStdioFile index(folder / "out.htm");
  for (const std::string& line :
       {std::string("<html>"), std::string("<head>"), "<title>" + title + "Contents</title>",
        std::string("</head>"), std::string("<body>"), "<h1>" + title + "Contents</h1>"})
    index.Line(line);
  // Splits each entry again into the page prefix and the visible range. Taking one character works
  // because the pages here are split by one character.
  for (const std::string& line : contents)
    index.Line("<br><a href=\"out" + line.substr(0, 1) + ".htm\">" + line.substr(1) + "</a>");
  index.Line("</body>");
  index.Line("</html>");
  index.Close();
}

// ---- Ours ---------------------------------------------------------------------------------

void JsOurs(TDataSet& set, const fs::path& path) {
  if (!ExportJavaScript(*set.Thesaurus, path.string(), set.Prompter))
    throw std::runtime_error("the JavaScript export failed");
}

// The work number and display title come from the same function as in XmlFloor, and the rules from
// the same set, so both sides write the same header and elements.
void XmlOurs(TDataSet& set, const fs::path& path) {
  TXmlExportSettings settings;
  settings.WorkNum = settings.DisplayTitle = XmlWorkName(set.Thesaurus->FileName());
  settings.Rules = set.XmlRules;
  if (!ExportXml(*set.Thesaurus, settings, path.string(), set.Prompter))
    throw std::runtime_error("the XML export failed");
}

void HtmlOurs(TDataSet& set, const fs::path& folder, bool targets) {
  TPrintOptions options;
  options.Pathname = (folder / "out.htm").string();
  // Must agree with the length 1 passed to PagePrefix in HtmlFloor, or the two sides would divide
  // the terms into different pages.
  options.Split = 1;
  if (targets) options.TargetList = set.TargetList;
  if (!ExportHtml(*set.Thesaurus, options, set.Prompter).Complete)
    throw std::runtime_error("the HTML export failed");
}

// ---- The comparisons ----------------------------------------------------------------------

using TRun = void (*)(TDataSet& set, const fs::path& out);

// One export and its floor. Both take the same data set and an output path, which is a folder for
// the HTML exports and a file for the others.
struct TExport {
  const char* Name;
  TRun Ours;
  TRun Floor;
};

// Lambdas without captures become plain function pointers, which fixes the targets flag for each
// entry. The array lives as long as the program, so its addresses can serve as benchmark arguments
// and as keys in Measure.
const TExport kExports[] = {
    {"js", JsOurs, JsFloor},
    {"xml", XmlOurs, XmlFloor},
    {"html", [](TDataSet& set, const fs::path& out) { HtmlOurs(set, out, false); },
     [](TDataSet& set, const fs::path& out) { HtmlFloor(set, out, false); }},
    {"html-targets", [](TDataSet& set, const fs::path& out) { HtmlOurs(set, out, true); },
     [](TDataSet& set, const fs::path& out) { HtmlFloor(set, out, true); }},
};

// The folder, or for the one-file exports the file, each side writes to.
fs::path Output(const std::string& side, const TExport& exported) {
  const fs::path folder = Scratch().File(side + "-" + exported.Name);
  fs::create_directories(folder);
  // Tests for a name that begins with html, so html-targets gets a folder as well.
  return std::string(exported.Name).rfind("html", 0) == 0 ? folder : folder / "out";
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both sides once, their outputs compared byte for byte, before either is timed.
void RequireTheSameText(TDataSet& set, const TExport& exported) {
  // Old output is removed first, because pages left from an earlier run would be counted and
  // compared below.
  for (const char* side : {"ours", "floor"})
    fs::remove_all(Scratch().File(side + std::string("-") + exported.Name));
  const fs::path ours = Output("ours", exported), floor = Output("floor", exported);
  exported.Ours(set, ours);
  exported.Floor(set, floor);
  if (!fs::is_directory(ours)) {
    if (Bytes(ours) != Bytes(floor)) throw std::runtime_error("the floor wrote other text");
    return;
  }
  // The loop checks each page of the floor against ours; the count afterwards catches pages that
  // just our side wrote.
  size_t pages = 0;
  for (const auto& entry : fs::directory_iterator(floor)) {
    ++pages;
    if (Bytes(entry.path()) != Bytes(ours / entry.path().filename()))
      throw std::runtime_error("the floor wrote another " + entry.path().filename().string());
  }
  if (pages != static_cast<size_t>(std::distance(fs::directory_iterator(ours), {})))
    throw std::runtime_error("the floor wrote other pages");
}

void Measure(benchmark::State& state, TDataSet* set, const TExport* exported, bool ours) {
  try {
    static std::map<std::pair<const TDataSet*, const TExport*>, bool> checked;
    // The comparison runs before the timed loop, in whichever benchmark of the pair comes first.
    // The mark is set after it succeeds, so a pair that differs is compared again next time and
    // fails again instead of being timed.
    if (!checked[{set, exported}]) {
      RequireTheSameText(*set, *exported);
      checked[{set, exported}] = true;
    }
    const fs::path out = Output(ours ? "ours" : "floor", *exported);
    for (auto _ : state) (ours ? exported->Ours : exported->Floor)(*set, out);
  } catch (const std::exception& error) {
    // An exception from either side becomes a skipped benchmark with its message, and the
    // remaining benchmarks still run.
    state.SkipWithError(error.what());
  }
}

// Gives names such as generated/js/ours/10000. Registration and the printed ratios both use it, so
// a change here keeps them in step.
std::string Name(const std::string& set, const TExport& exported, bool ours, size_t size) {
  return set + "/" + exported.Name + "/" + (ours ? "ours" : "sqlite") + "/" + std::to_string(size);
}

// The data sets measured: label, set, terms.
std::vector<std::tuple<std::string, TDataSet*, size_t>>& Measured() {
  static std::vector<std::tuple<std::string, TDataSet*, size_t>> measured;
  return measured;
}

size_t LiveTerms(TThesaur& thesaurus) {
  size_t count = 0;
  ForEachTerm(thesaurus, " ", "", [&count](const std::string&) { ++count; });
  return count;
}

// The machine is shared, so each benchmark runs five times and its best run counts.
void RegisterExportBenchmarks() {
  // The data sets are built while registering, before timing starts. Measured keeps them for
  // PrintExportTargets, which therefore has to run after this function.
  for (const size_t size : {kSmallSize, kLargeSize})
    Measured().emplace_back("generated", &Generated(size), size);
  if (TDataSet* real = RealThesaurus())
    Measured().emplace_back("stw-full", real, LiveTerms(*real->Thesaurus));
  for (const auto& [label, set, size] : Measured())
    for (const TExport& exported : kExports)
      for (const bool ours : {true, false})
        benchmark::RegisterBenchmark(Name(label, exported, ours, size).c_str(), Measure, set,
                                     &exported, ours)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(5);
}

bool PrintExportTargets(const TBestRunReporter& reporter) {
  bool hold = true;
  for (const auto& [label, set, size] : Measured()) {
    std::printf("\n%s, %zu terms: each export / SQLite's walk writing the same text\n",
                label.c_str(), size);
    for (const TExport& exported : kExports) {
      std::printf("%-14s", exported.Name);
      // Verdict stands before hold in the condition, so it is still called for the later exports
      // after one target has been missed.
      hold = Verdict(reporter.Ratio(Name(label, exported, true, size),
                                    Name(label, exported, false, size)),
                     kRatioTarget) &&
             hold;
    }
  }
  std::printf("\nScaling: time per term at %zu terms / at %zu terms\n", kLargeSize, kSmallSize);
  for (const TExport& exported : kExports) {
    std::printf("%-14s", exported.Name);
    // Compares our own export with itself at the two sizes, so it uses the generated sets; the
    // real thesaurus has one size.
    hold = Verdict(reporter.Ratio(Name("generated", exported, true, kLargeSize),
                                  Name("generated", exported, true, kSmallSize)),
                   kScalingTarget) &&
           hold;
  }
  return hold;
}

void RegisterAll() {
  RegisterExportBenchmarks();
  RegisterAsciiBenchmarks();
}

bool PrintTargets(const TBestRunReporter& reporter) {
  bool hold = PrintExportTargets(reporter);
  // The ASCII targets are evaluated first and then combined, so they are printed even if an export
  // target was missed.
  hold = PrintAsciiTargets(reporter) && hold;
  return hold;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
