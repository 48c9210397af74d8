// The XML export: the thesaurus as a vocabulary load file, each linktype's links turned into
// elements by a list of conversion rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The rules a new export window starts with.
inline const std::vector<std::string> kDefaultXmlRules = {
    "1:note", "2:exclude", "3:syn", "4:parent", "5:child", "6:relatedTerm", "7:exclude", "8:syn"};
inline constexpr std::string_view kDefaultDtdUrl = "vocload.dtd";

// What an export writes besides the terms. The texts are UTF-8, as typed.
struct TXmlExportSettings {
  std::string DtdUrl = std::string(kDefaultDtdUrl);
  std::string WorkNum;
  std::string DisplayTitle;
  // Each "NUMBER:KIND": a link of that linktype becomes the element KIND (note, syn, alt,
  // definition, cla, misc; parent, child, relatedTerm, typedRelation referring to the target),
  // or "exclude" leaves out the terms that have one. The first line of a number with a known
  // kind counts; prefix and kind are compared exactly.
  std::vector<std::string> Rules = kDefaultXmlRules;
};

// The name an export of the thesaurus file `fileName` is given: without its folder and its last
// four characters (the extension ".THE").
std::string XmlWorkName(const std::string& fileName);

// Every byte below 32, "&", "<" and ">" becomes "_".
std::string EscapeXml(std::string_view text);

// "_" and the text with every byte other than "-", ".", a digit, ":", an ASCII letter or "_"
// made "_": HOUSE CATS gives _HOUSE_CATS.
std::string MakeUid(std::string_view text);

// Writes `path` (replacing a file there, whole or not at all) from the live terms A to Z, the
// thesaurus's text transcoded to UTF-8. A file that cannot be created gives the error "Could not
// create file " + path and false; write errors raise EInOutError. Busy cursor and progress window
// through `prompter`.
bool ExportXml(TThesaur& thesaurus, const TXmlExportSettings& settings, const std::string& path,
               TPrompter& prompter);

}  // namespace ravo
