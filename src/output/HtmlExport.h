// The HTML export: the print range in the current report format as linked static pages, split
// by the first letters of the headings, with a contents page and target lists between exports.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/OutputFile.h"
#include "output/PrintOptions.h"
#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// Every byte below 32, quotation mark, "&", "<" and ">" becomes a space, so that a name can be an
// anchor and an attribute value.
std::string EscapeHtml(std::string_view text);

// The page of a name when the pages are split on `split` characters: its first `split` bytes,
// padded with "-", each byte below "A" made "-" and each above "Z" made "_" (3D FILMS gives -D).
std::string PagePrefix(std::string_view text, int split);

// A target list as read back: (name, url) in the byte order of the lines they came from.
using TTargetList = std::vector<std::pair<std::string, std::string>>;

// Reads a target list: a line "URL","NAME" (NAME cut before a backslash) gives (NAME, URL), any
// other line is a name of its own with itself as url. An unreadable file gives the warning "Could
// not load target list " + path and nothing.
std::optional<TTargetList> LoadTargetList(const std::string& path, TPrompter& prompter);

// The files of an export: the pathname made absolute; its base cut to 8 - split bytes.
struct THtmlNames {
  std::string Dir;  // ends in "/"
  std::string Base;
  std::string Ext;  // with its dot; empty when there is none
  int Split = 0;

  explicit THtmlNames(const TPrintOptions& options);
  // The page of prefix `prefix` as linked from the export's own files, and as a path.
  std::string Link(std::string_view prefix) const { return Base + std::string(prefix) + Ext; }
  std::string Path(std::string_view prefix) const { return Dir + Link(prefix); }
};

// What an export left: the file "&HTML" opens (the contents page, or the only page), and whether
// this run wrote it.
struct THtmlResult {
  std::string FileToOpen;
  bool Written = false;
  bool Complete = true;  // false when a page, the contents or a target list had to be left out
};

// One run of the export. Pages are written to temporary files and put in place when they end;
// a page that cannot be created is reported once and its entries are left out.
class THtmlExport {
 public:
  THtmlExport(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter);
  ~THtmlExport();
  THtmlExport(const THtmlExport&) = delete;
  THtmlExport& operator=(const THtmlExport&) = delete;

  // Writes the pages of the print range, the contents page and the created target list, under
  // the busy cursor and the progress window. Write errors raise EInOutError.
  THtmlResult Run();

 private:
  // The entry of the term the thesaurus is positioned on (level 1), or the nested lists of a
  // referenced term (deeper levels); leaves the thesaurus positioned on the term.
  void WriteHtmlTerm(int level);
  // Makes the page of `prefix` current, the entry `name` its first; false when it cannot be.
  bool BeginPage(const std::string& prefix, const std::string& name);
  void EndPage(const std::optional<std::string>& next);
  void WriteReference(const std::string& target);
  // The "==&gt;" links of `name` in the used target list.
  void WriteTargetLinks(std::string_view name);
  // The contents page; false when it could not be written.
  bool WriteContentsPage();
  void Problem(TMsgKind kind, const std::string& text);

  TThesaur& thesaurus_;
  const TPrintOptions& options_;
  TPrompter& prompter_;
  const THtmlNames names_;
  TTargetList targets_;
  std::unique_ptr<TOutputFile> page_;
  std::unique_ptr<TOutputFile> createdList_;
  std::string prefix_;                       // of the open page
  std::optional<std::string> failedPrefix_;  // of the page that could not be created
  std::string pageStart_;
  std::string lastHeading_;
  std::vector<std::string> contents_;
  bool complete_ = true;
};

// Runs the export of `options`'s range with the thesaurus's current report format.
THtmlResult ExportHtml(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter);

}  // namespace ravo
