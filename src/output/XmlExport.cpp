// The XML export: the thesaurus as a vocabulary load file.
#include "output/XmlExport.h"

#include <filesystem>
#include <map>
#include <memory>

#include "output/OutputFile.h"
#include "platform/Utf8.h"
#include "storage/StorageErrors.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

// Writes the terms from A to Z as one XML file, turning the links of a term into child elements by
// the rules in the settings. ExportXml opens the output, writes the header, then reads the links
// of each term, drops the term if one of them has an excluding rule, and otherwise writes its
// elements in link order. Thesaurus text is in code page 1252 and is escaped and transcoded on the
// way out, while the header settings are already UTF-8 and are only escaped.
enum class TXmlKind { None, Exclude, Element, Reference, TypedRelation };

// What the rules make of one linktype.
struct TXmlRule {
  TXmlKind Kind = TXmlKind::None;  // of the first line with a known kind
  std::string Name;                // the element's name
  bool Excludes = false;           // some line says "exclude"
};

// A kind that matches no name gives None, which RuleOf passes over, so a misspelt line does not
// stop a later line for the same linktype from counting.
TXmlKind KindOf(std::string_view kind) {
  if (kind == "exclude") return TXmlKind::Exclude;
  for (const char* element : {"syn", "alt", "note", "definition", "cla", "misc"})
    if (kind == element) return TXmlKind::Element;
  for (const char* reference : {"parent", "child", "relatedTerm"})
    if (kind == reference) return TXmlKind::Reference;
  if (kind == "typedRelation") return TXmlKind::TypedRelation;
  return TXmlKind::None;
}

TXmlRule RuleOf(const std::vector<std::string>& rules, int16_t linktype) {
  // The colon belongs to the prefix so that linktype 1 does not match a line such as "12:note".
  const std::string prefix = std::to_string(linktype) + ":";
  TXmlRule rule;
  for (const std::string& line : rules) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view kind = std::string_view(line).substr(prefix.size());
    const TXmlKind known = KindOf(kind);
    // Exclusion is gathered apart from the kind, since it holds wherever it stands: "4:parent"
    // followed by "4:exclude" leaves Kind as Reference but still sets Excludes.
    if (known == TXmlKind::Exclude) rule.Excludes = true;
    if (known != TXmlKind::None && rule.Kind == TXmlKind::None) {
      rule.Kind = known;
      rule.Name = kind;
    }
  }
  return rule;
}

// A typed text as element content: the markup characters as entities, control bytes as "_".
std::string HeaderText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (static_cast<unsigned char>(c) < 32)
      escaped += '_';
    else
      escaped += c;
  }
  return escaped;
}

// The DTD URL as a system literal: a quotation mark would end it, so it is written as %22.
std::string SystemLiteral(std::string_view url) {
  std::string literal;
  for (const char c : url) literal += c == '"' ? std::string("%22") : std::string(1, c);
  return literal;
}

// The thesaurus's bytes, escaped, as the UTF-8 the file declares.
std::string XmlText(std::string_view text) {
  return Cp1252ToUtf8(EscapeXml(text));
}

}  // namespace

std::string XmlWorkName(const std::string& fileName) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  // The size test keeps the unsigned subtraction from wrapping: "CATS.THE" gives "CATS", and a
  // name under four characters gives an empty string.
  return name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
}

std::string EscapeXml(std::string_view text) {
  std::string escaped(text);
  // The cast matters where char is signed: bytes from 0x80 up, the accented letters, would
  // otherwise be negative and become "_".
  for (char& c : escaped)
    if (static_cast<unsigned char>(c) < 32 || c == '&' || c == '<' || c == '>') c = '_';
  return escaped;
}

std::string MakeUid(std::string_view text) {
  // An XML identifier may not start with a digit, so the leading "_" lets a term such as "1984"
  // become "_1984".
  std::string uid = "_";
  for (const char c : text) {
    const bool kept = c == '-' || c == '.' || c == ':' || c == '_' || (c >= '0' && c <= '9') ||
                      (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    uid += kept ? c : '_';
  }
  return uid;
}

bool ExportXml(TThesaur& thesaurus, const TXmlExportSettings& settings, const std::string& path,
               TPrompter& prompter) {
  std::unique_ptr<TOutputFile> file;
  try {
    // A folder in place of the file takes the same path as a failed creation, so the user gets one
    // message for both.
    if (std::filesystem::is_directory(path)) throw EInOutError(path);
    file = std::make_unique<TOutputFile>(path);
  } catch (const EInOutError&) {
    prompter.Message(TMsgKind::Error, "", "Could not create file " + path, TMsgButtons::OK);
    return false;
  }
  file->Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  file->Line("<!DOCTYPE VocLoadFile SYSTEM \"" + SystemLiteral(settings.DtdUrl) + "\">");
  file->Line("<VocLoadFile>");
  file->Line("<SrcVocab>");
  file->Line("<SVHeader>");
  file->Line("<workNum>" + HeaderText(settings.WorkNum) + "</workNum>");
  file->Line("<UIDprefix></UIDprefix>");
  file->Line("<displayTitle>" + HeaderText(settings.DisplayTitle) + "</displayTitle>");
  file->Line("</SVHeader>");

  std::map<int16_t, TXmlRule> rules;  // each linktype's, worked out when first met
  // The returned reference stays valid while further linktypes are added, because inserting into a
  // std::map does not move its elements.
  const auto ruleOf = [&](int16_t linktype) -> const TXmlRule& {
    auto found = rules.find(linktype);
    if (found == rules.end())
      found = rules.emplace(linktype, RuleOf(settings.Rules, linktype)).first;
    return found->second;
  };
  TStringPairList links;
  ForEachTerm(thesaurus, prompter, "A", "Z", [&](const std::string& term) {
    links.clear();
    thesaurus.ReadLinks(links);
    // All links are checked before the first line of the term is written, so an excluded term
    // leaves no half-written element. The return ends only this term's turn in the walk.
    for (const TStringPair& link : links)
      if (ruleOf(link.Pair.First).Excludes) return;
    const std::string label = EscapeXml(term);
    file->Line("<SVTerm UID=\"" + MakeUid(label) + "\">");
    file->Line("<label>" + Cp1252ToUtf8(label) + "</label>");
    for (const TStringPair& link : links) {
      const TXmlRule& rule = ruleOf(link.Pair.First);
      switch (rule.Kind) {
        case TXmlKind::Element:
          file->Line("<" + rule.Name + ">" + XmlText(link.Text) + "</" + rule.Name + ">");
          break;
        case TXmlKind::Reference:
          // The target goes through the same two steps as the UID of a term, on the bytes before
          // transcoding, so that both sides spell it alike. On UTF-8 an accented letter would give
          // two "_" instead of one.
          file->Line("<" + rule.Name + " UREF=\"" + MakeUid(EscapeXml(link.Text)) + "\"/>");
          break;
        case TXmlKind::TypedRelation:
          file->Line("<typedRelation UREF=\"" + MakeUid(EscapeXml(link.Text)) +
                     "\" CTYPE=\":" + std::to_string(link.Pair.First) + "\"/>");
          break;
        case TXmlKind::None:
        case TXmlKind::Exclude:
          break;
      }
    }
    file->Line("</SVTerm>");
  });
  file->Line("</SrcVocab>");
  file->Line("</VocLoadFile>");
  // Commit comes after the closing tags, so an exception during the walk leaves the function
  // before it is reached.
  file->Commit();
  return true;
}

}  // namespace ravo
