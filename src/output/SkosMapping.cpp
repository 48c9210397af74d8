// The linktype to SKOS property table and its overrides.
#include "output/SkosMapping.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ravo {
namespace {

// Decides which SKOS property stands for each linktype of a thesaurus, and reads and shortens the
// names users give such properties. SetOverrides stores expanded IRIs, For consults them before
// its built-in rules, and Rows runs For over the linktype table to make the rows for display. The
// standard table serves both directions, from mnemonic to property in For and back in
// StandardSkosMnemonic.
std::string Skos(const char* name) {
  return std::string(kSkosNamespace) + name;
}

bool IsLabelProperty(const std::string& iri) {
  return iri == Skos("prefLabel") || iri == Skos("altLabel") || iri == Skos("hiddenLabel");
}

// A linktype with no reciprocal may also be one that belongs to compound terms, so both tests are
// needed to call it a note.
bool IsNoteLinktype(const TThesaur& thesaurus, int16_t linktype) {
  return thesaurus.Reciprocal(linktype) == 0 && thesaurus.CompoundOrigin(linktype) == 0;
}

// The relations and the note that keep their meaning both ways.
constexpr std::pair<const char*, const char*> kStandard[] = {
    {"BT", "broader"}, {"NT", "narrower"}, {"RT", "related"}, {"SN", "scopeNote"}};

}  // namespace

// Only the four pairs of the standard table are known; for any other IRI, altLabel included, the
// result is empty.
std::optional<std::string> StandardSkosMnemonic(const std::string& iri) {
  for (const auto& [mnemonic, name] : kStandard)
    if (iri == Skos(name)) return mnemonic;
  return std::nullopt;
}

// Takes three forms: skos:broader, an IRI in angle brackets, or a bare one whose first colon
// begins "://". A bare urn:x is therefore refused while <urn:x> gives urn:x, and "skos:" with
// nothing after it is no name.
std::optional<std::string> ExpandSkosName(const std::string& text) {
  if (text.size() > 5 && text.compare(0, 5, "skos:") == 0) return Skos("") + text.substr(5);
  if (text.size() > 2 && text.front() == '<' && text.back() == '>')
    return text.substr(1, text.size() - 2);
  const size_t colon = text.find(':');
  if (colon != std::string::npos && text.compare(colon, 3, "://") == 0 && IsAbsoluteIri(text))
    return text;
  return std::nullopt;
}

std::string ShortSkosName(const std::string& iri) {
  const std::string skos = Skos("");
  return iri.compare(0, skos.size(), skos) == 0 ? "skos:" + iri.substr(skos.size()) : iri;
}

bool IsAbsoluteIri(const std::string& text) {
  return !text.empty() && text.find_first_of(" <>\"{}|\\^`") == std::string::npos &&
         (text.find("://") != std::string::npos || text.rfind("urn:", 0) == 0);
}

// Groups of one to eight letters or digits between hyphens, the first character a letter: "en-GB"
// and "de-1996" pass, "en-" and "en--GB" do not. The empty tag passes, as it stands for none.
bool IsLanguageTag(const std::string& tag) {
  size_t group = 0;
  for (size_t i = 0; i < tag.size(); ++i) {
    const auto c = static_cast<unsigned char>(tag[i]);
    if (c == '-') {
      if (group == 0) return false;
      group = 0;
    } else if (std::isalpha(c) || (i > 0 && std::isdigit(c))) {
      if (++group > 8) return false;
    } else {
      return false;
    }
  }
  return tag.empty() || group > 0;
}

bool TSkosMapping::SetOverrides(const std::map<std::string, std::string>& overrides,
                                std::string& error) {
  for (const auto& [mnemonic, property] : overrides) {
    if (property == "-") {
      overrides_[mnemonic] = property;
      continue;
    }
    const std::optional<std::string> iri = ExpandSkosName(property);
    if (!iri) {
      error = "not a property: " + property;
      return false;
    }
    overrides_[mnemonic] = *iri;
  }
  return true;
}

// The first rule that fits wins: override, keyword linktypes, standard table, UF and USE, then any
// other note. What is left gets the empty property.
TSkosProperty TSkosMapping::For(const TThesaur& thesaurus, int16_t linktype) const {
  const std::string mnemonic = thesaurus.GetMnemonic(linktype);
  if (const auto found = overrides_.find(mnemonic);
      !mnemonic.empty() && found != overrides_.end()) {
    const std::string& iri = found->second;
    if (iri == "-") return {};
    if (IsLabelProperty(iri)) return {TSkosRole::Label, iri};
    return {IsNoteLinktype(thesaurus, linktype) ? TSkosRole::Note : TSkosRole::Relation, iri};
  }
  const int16_t keyword = thesaurus.KeywordLinktype;
  // Both directions of the keyword link are left out, but only after the overrides, so a user can
  // still map them.
  if (keyword != 0 && (linktype == keyword || linktype == thesaurus.Reciprocal(keyword))) return {};
  for (const auto& [standard, name] : kStandard)
    if (mnemonic == standard)
      return {mnemonic == "SN" ? TSkosRole::Note : TSkosRole::Relation, Skos(name)};
  if (mnemonic == "UF") return {TSkosRole::Label, Skos("altLabel")};
  if (mnemonic == "USE") return {TSkosRole::LeadIn, {}};
  if (IsNoteLinktype(thesaurus, linktype)) return {TSkosRole::Note, Skos("note")};
  return {};
}

std::vector<TSkosMappingRow> TSkosMapping::Rows(const TThesaur& thesaurus) const {
  std::vector<TSkosMappingRow> rows;
  for (const TStringPair& entry : thesaurus.Linktypes) {
    const int16_t linktype = entry.Pair.First;
    // Of several entries with one number only the first named one gives a row.
    if (entry.Text.empty() || linktype == 0 ||
        std::any_of(rows.begin(), rows.end(),
                    [linktype](const TSkosMappingRow& row) { return row.Linktype == linktype; }))
      continue;
    const TSkosProperty property = For(thesaurus, linktype);
    std::string shown = property.Role == TSkosRole::Drop     ? "-"
                        : property.Role == TSkosRole::LeadIn ? kLeadInText
                                                             : ShortSkosName(property.Iri);
    rows.push_back({linktype, entry.Text, std::move(shown)});
  }
  return rows;
}

}  // namespace ravo
