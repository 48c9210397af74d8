// The JavaScript export: the whole thesaurus as three parallel arrays a web page can browse.
#include "output/JavaScriptExport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "output/OutputFile.h"
#include "storage/StorageErrors.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

// Writes `elements` (already escaped) as the array `name`: "var NAME = new Array(", the quoted
// elements separated by "," and a line end, then ")".
void WriteArray(TOutputFile& file, std::string_view name,
                const std::vector<std::string>& elements) {
  file.Write("var ");
  file.Write(name);
  file.Write(" = new Array(");
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) file.Write(",\r\n");
    file.Write("\"");
    file.Write(elements[i]);
    file.Write("\"");
  }
  file.Write(")\r\n");
}

// The mnemonic of each linktype number from 0 up to the highest one listed; the first entry of a
// number gives it. A damaged entry numbered below 1 is passed over.
std::vector<std::string> Mnemonics(const TThesaur& thesaurus) {
  std::vector<std::string> mnemonics;
  for (const TStringPair& entry : thesaurus.Linktypes) {
    if (entry.Pair.First < 1) continue;
    const auto number = static_cast<size_t>(entry.Pair.First);
    if (mnemonics.size() <= number) mnemonics.resize(number + 1);
    if (mnemonics[number].empty()) mnemonics[number] = EscapeScript(entry.Text);
  }
  return mnemonics;
}

std::string EncodeLinks(const TStringPairList& links, const std::vector<std::string>& terms) {
  std::string encoded;
  for (size_t i = 0; i < links.size(); ++i) {
    const TStringPair& link = links[i];
    if (i == 0 || link.Pair.First != links[i - 1].Pair.First)
      encoded += "$" + std::to_string(link.Pair.First);
    encoded += "#";
    const auto found = std::lower_bound(terms.begin(), terms.end(), link.Text);
    if (found != terms.end() && *found == link.Text)
      encoded += std::to_string(found - terms.begin());
    else
      encoded += EscapeScript(link.Text);
  }
  return encoded;
}

}  // namespace

std::string EscapeScript(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '&' || c == '<' || c == '>')
      escaped += '_';
    else if (c == '\\')
      escaped += "\\\\";
    else
      escaped += c;
  }
  return escaped;
}

bool ExportJavaScript(TThesaur& thesaurus, const std::string& path, TPrompter& prompter) {
  std::unique_ptr<TOutputFile> file;
  try {
    if (std::filesystem::is_directory(path)) throw EInOutError(path);
    file = std::make_unique<TOutputFile>(path);
  } catch (const EInOutError&) {
    prompter.Message(TMsgKind::Error, "", "Could not create output file.", TMsgButtons::OK);
    return false;
  }
  // One walk reads the terms and their links; the links are encoded once every index is known.
  std::vector<std::string> terms;
  std::vector<TStringPairList> links;
  ForEachTerm(thesaurus, prompter, " ", "", [&](const std::string& term) {
    terms.push_back(term);
    thesaurus.ReadLinks(links.emplace_back());
  });
  WriteArray(*file, "mnemonics", Mnemonics(thesaurus));
  std::vector<std::string> elements;
  elements.reserve(terms.size());
  for (const std::string& term : terms) elements.push_back(EscapeScript(term));
  WriteArray(*file, "terms", elements);
  for (size_t i = 0; i < terms.size(); ++i) elements[i] = EncodeLinks(links[i], terms);
  WriteArray(*file, "links", elements);
  file->Commit();
  return true;
}

}  // namespace ravo
