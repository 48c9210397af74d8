// The HTML export: the print range in the current report format as linked static pages.
#include "output/HtmlExport.h"

#include <algorithm>
#include <filesystem>

#include "output/Display.h"
#include "output/TextLines.h"
#include "storage/StorageErrors.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

namespace fs = std::filesystem;

// The targets of `links` of the HTML substitution linktype joined, or `fallback` when there are
// none or no substitution is set.
std::string Substituted(const TThesaur& thesaurus, const TStringPairList& links,
                        const std::string& fallback) {
  // Linktype 0 means that no substitution is set, so it must not be compared with the links.
  if (thesaurus.HtmlSubst == 0) return fallback;
  std::string joined;
  bool any = false;
  for (const TStringPair& link : links)
    if (link.Pair.First == thesaurus.HtmlSubst) {
      joined += link.Text;
      // Kept apart from `joined`, so that a substitute with empty text gives an empty result
      // instead of the fallback.
      any = true;
    }
  return any ? joined : fallback;
}

bool IsFollowed(const TThesaur& thesaurus, int16_t linktype) {
  int32_t index = 0;
  return thesaurus.Followed.Find(linktype, index);
}

// A line "URL","NAME" of a created list rewritten as NAME, a tab and URL; others stay as they are.
std::string RewrittenLine(const std::string& line) {
  // For the line "u#C","Cat" the separator is found at 4, the URL is the 3 characters from 1, and
  // the name runs from 7 to before the last character: Cat, tab, u#C. The last character is
  // dropped whatever it is.
  const size_t pos = line.find("\",\"");
  if (pos == std::string::npos) return line;
  const std::string url = pos > 1 ? line.substr(1, pos - 1) : std::string();
  const size_t start = pos + 3;
  std::string name = line.size() > start + 1 ? line.substr(start, line.size() - start - 1) : "";
  // The name ends before its first backslash.
  if (const size_t backslash = name.find('\\'); backslash != std::string::npos)
    name.resize(backslash);
  return name + '\t' + url;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string escaped(text);
  // Each such byte becomes one space, not an entity, so the length stays the same and the result
  // fits both an attribute value and running text.
  for (char& c : escaped)
    if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '&' || c == '<' || c == '>') c = ' ';
  return escaped;
}

// Pads or cuts the text to `split` characters, then maps whatever is not A to Z: lower bytes to
// '-', higher ones to '_'. With split 3, "Cat" gives "C__" and "B2" gives "B--". Lower-case
// letters and bytes from 0x80 count as higher. A split of 0 or less gives an empty prefix, which
// puts every heading on one page.
std::string PagePrefix(std::string_view text, int split) {
  std::string prefix(text.substr(0, static_cast<size_t>(std::max(split, 0))));
  prefix.resize(static_cast<size_t>(std::max(split, 0)), '-');
  for (char& c : prefix) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 'A') c = '-';
    if (byte > 'Z') c = '_';
  }
  return prefix;
}

std::optional<TTargetList> LoadTargetList(const std::string& path, TPrompter& prompter) {
  std::vector<std::string> lines;
  // Set only after the last line, so a read error midway counts as a failure, while an empty file
  // is a valid empty list.
  bool loaded = false;
  try {
    TTextLines file(path);
    if (file.Opened()) {
      std::string_view line;
      size_t length = 0;
      while (file.Next(line, length)) lines.push_back(RewrittenLine(std::string(line)));
      loaded = true;
    }
  } catch (const EInOutError&) {
  }
  if (!loaded) {
    prompter.Message(TMsgKind::Warning, "", "Could not load target list " + path, TMsgButtons::OK);
    return std::nullopt;
  }
  std::sort(lines.begin(), lines.end());
  TTargetList list;
  list.reserve(lines.size());
  for (const std::string& line : lines) {
    // A line without a tab serves as both name and URL.
    const size_t tab = line.find('\t');
    if (tab == std::string::npos)
      list.emplace_back(line, line);
    else
      list.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  // The lines of a name stay in their sorted order; the names become searchable.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return list;
}

THtmlNames::THtmlNames(const TPrintOptions& options) : Split(options.Split) {
  // With no path name, the added "" makes the path end in a slash, so the folder is the current
  // one and both stem and extension are empty.
  const fs::path full = options.Pathname.empty()
                            ? fs::current_path() / ""
                            : fs::absolute(fs::path(options.Pathname)).lexically_normal();
  Dir = full.parent_path().string();
  if (Dir.empty() || Dir.back() != '/') Dir += '/';
  Ext = full.extension().string();
  // The stem gives up one of its 8 characters for each prefix character: with Split 3, "thesaurus"
  // becomes "thesa". From Split 8 on nothing of it is left.
  Base = full.stem().string().substr(0, static_cast<size_t>(8 - std::clamp(Split, 0, 8)));
}

THtmlExport::THtmlExport(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter)
    : thesaurus_(thesaurus), options_(options), prompter_(prompter), names_(options) {}

THtmlExport::~THtmlExport() = default;

// Shows the message and marks the result incomplete, without stopping: the callers decide what to
// leave out.
void THtmlExport::Problem(TMsgKind kind, const std::string& text) {
  complete_ = false;
  prompter_.Message(kind, "", text, TMsgButtons::OK);
}

// Loads the target list before the walk, since every heading and reference looks itself up in it.
// Pages are opened by WriteHtmlTerm as headings need them; the last one is still open after the
// walk and is ended here, followed by the contents page and the created list.
THtmlResult THtmlExport::Run() {
  if (!options_.TargetList.empty()) {
    if (auto list = LoadTargetList(options_.TargetList, prompter_))
      targets_ = std::move(*list);
    else
      complete_ = false;
  }
  if (!options_.TargetList2.empty()) {
    try {
      // On failure createdList_ stays null, and the export goes on without the list.
      createdList_ = std::make_unique<TOutputFile>(options_.TargetList2);
    } catch (const EInOutError&) {
      Problem(TMsgKind::Warning, "Could not create target list " + options_.TargetList2);
    }
  }
  ForEachTerm(thesaurus_, prompter_, options_.From, options_.To,
              [this](const std::string&) { WriteHtmlTerm(1); });

  THtmlResult result;
  result.FileToOpen = names_.Path("");
  // Null when no heading was written; then there is neither a page to end nor a contents page.
  if (page_) {
    // BeginPage adds the contents line of a page when the next one opens, so the last page's is
    // added here.
    contents_.push_back(pageStart_ + lastHeading_);
    EndPage(std::nullopt);
    // With Split 0 the only page already has the name Path(""), which a contents page would take
    // over.
    result.Written = names_.Split == 0 || WriteContentsPage();
  }
  if (createdList_) {
    try {
      createdList_->Commit();
    } catch (const EInOutError&) {
      Problem(TMsgKind::Warning, "Could not create target list " + options_.TargetList2);
    }
  }
  result.Complete = complete_;
  return result;
}

// Writes the entry of the term the thesaurus is positioned on. Level 1 is a heading of the range,
// with its page and anchor; deeper levels add only the nested lists of followed links. It calls
// itself for live targets until the format's Levels is reached, which also ends cycles of links.
void THtmlExport::WriteHtmlTerm(int level) {
  TStringPairList links;
  thesaurus_.ReadLinks(links);
  // Only headings are tested: an excluded term can still be expanded below another one.
  if (level == 1 && HasExcluderLink(thesaurus_, links)) return;
  const std::string key = thesaurus_.GetKey();
  const std::string name = EscapeHtml(key);
  if (level == 1) {
    const std::string prefix = PagePrefix(name, names_.Split);
    // A new page starts with the first heading and wherever the prefix changes. If it cannot be
    // made, the whole term is left out.
    if ((!page_ || prefix != prefix_) && !BeginPage(prefix, name)) return;
    page_->Line("<h2><a name=\"" + name + "\">" + Substituted(thesaurus_, links, name) + "</a>");
    WriteTargetLinks(name);
    page_->Line("</h2>");
    if (createdList_) {
      const std::string url = names_.Link(prefix) + "#" + name;
      try {
        createdList_->Line("\"" + url + "\",\"" + name + "\"");
      } catch (const EInOutError&) {
        // Dropped at the first failed line, so later headings skip it, the message comes once and
        // Run does not commit it.
        createdList_.reset();
        Problem(TMsgKind::Warning, "Could not create target list " + options_.TargetList2);
      }
    }
  }
  if (thesaurus_.Levels >= level) {
    page_->Line("<ul>");
    int16_t previous = 0;
    bool any = false;
    for (const TStringPair& link : links) {
      const int16_t linktype = link.Pair.First;
      if (!IsFollowed(thesaurus_, linktype)) continue;
      // `any` is needed because `previous` starts at 0: a first link of linktype 0 must open its
      // list too.
      if (!any || linktype != previous) {
        if (any) page_->Line("</ul>");
        page_->Line("<li>" + thesaurus_.GetMnemonic(linktype));
        page_->Line("<ul>");
      }
      previous = linktype;
      any = true;
      page_->Write("<li>");
      // This moves the thesaurus while looking up the parts, so IsLiveTarget must then position it
      // on the whole target before the deeper call reads its links.
      WriteReference(link.Text);
      // A level past the format's would write nothing.
      if (thesaurus_.Levels > level && IsLiveTarget(thesaurus_, link.Text))
        WriteHtmlTerm(level + 1);
    }
    if (any) page_->Line("</ul>");
    page_->Line("</ul>");
    // References and deeper entries have moved the thesaurus; the caller counts on finding it on
    // this term again.
    thesaurus_.FindKey(key);
  }
  // Set last: while BeginPage runs, it must still hold the final heading of the page being closed.
  if (level == 1) lastHeading_ = name;
}

// Handles each part between plus signs by itself: "A+B" gives A, a plus sign and B, each with its
// own link if it has an entry. A target without a plus sign is a single part.
void THtmlExport::WriteReference(const std::string& target) {
  size_t start = 0;
  for (;;) {
    const size_t plus = target.find('+', start);
    const std::string part = target.substr(start, plus == std::string::npos ? plus : plus - start);
    // A part in the range with an entry of its own links to that entry.
    if (InTermRange(part, options_.From, options_.To) && IsLiveTarget(thesaurus_, part)) {
      // Reads the links of the part, on which IsLiveTarget has just positioned the thesaurus.
      TStringPairList links;
      thesaurus_.ReadLinks(links);
      const std::string name = EscapeHtml(part);
      const std::string label = Substituted(thesaurus_, links, name);
      // An excluded term has no heading and so no anchor to link to; its label stands alone.
      if (HasExcluderLink(thesaurus_, links))
        page_->Write(label);
      else
        page_->Write("<a href=\"" + names_.Link(PagePrefix(name, names_.Split)) + "#" + name +
                     "\">" + label + "</a>");
      WriteTargetLinks(name);
    } else {
      page_->Write(part);
      WriteTargetLinks(part);
    }
    if (plus == std::string::npos) break;
    page_->Write("+");
    start = plus + 1;
  }
  page_->Write("\r\n");
}

void THtmlExport::WriteTargetLinks(std::string_view name) {
  // The binary search relies on the order by name made in LoadTargetList. A name with several
  // entries gets a link for each, and an empty list gives none.
  auto it = std::lower_bound(targets_.begin(), targets_.end(), name,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  for (; it != targets_.end() && it->first == name; ++it)
    page_->Line("<a href=\"" + it->second + "\">==&gt;</a>");
}

bool THtmlExport::BeginPage(const std::string& prefix, const std::string& name) {
  // The further headings of a prefix that failed are skipped without repeating the message.
  if (failedPrefix_ == prefix) return false;
  const std::string path = names_.Path(prefix);
  // The new page is made first, so that the open one's Next link never names a missing page.
  std::unique_ptr<TOutputFile> page;
  try {
    // Thrown only to reach the handler below, which reports a folder of that name like any other
    // failure to create the file.
    if (fs::is_directory(path)) throw EInOutError(path);
    page = std::make_unique<TOutputFile>(path);
  } catch (const EInOutError&) {
    failedPrefix_ = prefix;
    Problem(TMsgKind::Error, "Could not create file " + path);
    return false;
  }
  const bool first = page_ == nullptr;
  if (!first) {
    // Must come before pageStart_ is overwritten below, since it still describes the page being
    // closed.
    contents_.push_back(pageStart_ + lastHeading_);
    EndPage(prefix);
  }
  const std::string previous = prefix_;
  page_ = std::move(page);
  prefix_ = prefix;
  // Starts the contents line that the last heading completes. With Split 2, headings CAT to CAVE
  // give "CACAT - CAVE", which WriteContentsPage cuts after 2 characters into the link prefix CA
  // and the label "CAT - CAVE".
  pageStart_ = prefix + name + " - ";
  const std::string title = "Thesaurus " + thesaurus_.FormatName + " " + prefix;
  page_->Line("<html>");
  page_->Line("<head>");
  page_->Line("<title>" + title + "</title>");
  page_->Line("<body>");
  page_->Line("<h1>" + title + "</h1>");
  page_->Line("<hr>");
  if (names_.Split > 0) page_->Line("<a href=\"" + names_.Link("") + "\">Home</a>");
  if (!first) page_->Line("<a href=\"" + names_.Link(previous) + "\">Previous</a>");
  page_->Line("<hr>");
  return true;
}

// Writes the closing links and commits the page; `next` is empty for the last page. page_ is null
// afterwards, so BeginPage puts the new page in before writing.
void THtmlExport::EndPage(const std::optional<std::string>& next) {
  page_->Line("<hr>");
  page_->Line("<a href=\"" + names_.Link("") + "\">Home</a>");
  if (next) page_->Line("<a href=\"" + names_.Link(*next) + "\">Next</a>");
  page_->Line("</body>");
  page_->Line("</html>");
  page_->Commit();
  page_.reset();
}

bool THtmlExport::WriteContentsPage() {
  const std::string path = names_.Path("");
  try {
    if (fs::is_directory(path)) throw EInOutError(path);
    TOutputFile contents(path);
    const std::string title = "Thesaurus " + thesaurus_.FormatName + " Contents";
    contents.Line("<html>");
    contents.Line("<head>");
    contents.Line("<title>" + title + "</title>");
    contents.Line("</head>");
    contents.Line("<body>");
    contents.Line("<h1>" + title + "</h1>");
    const auto split = static_cast<size_t>(names_.Split);
    for (const std::string& line : contents_)
      contents.Line("<br><a href=\"" + names_.Link(line.substr(0, split)) + "\">" +
                    line.substr(split) + "</a>");
    contents.Line("</body>");
    contents.Line("</html>");
    contents.Commit();
    return true;
  } catch (const EInOutError&) {
    // The term pages are already committed and stay; the false result only makes Run report
    // Written as false.
    Problem(TMsgKind::Warning, "Could not create table of contents " + names_.Base);
    return false;
  }
}

THtmlResult ExportHtml(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter) {
  return THtmlExport(thesaurus, options, prompter).Run();
}

}  // namespace ravo
