// The linktype to SKOS property table and its overrides.
#include "output/SkosMapping.h"

#include <utility>

namespace ravo {
namespace {

std::string Skos(const char* name) {
  return std::string(kSkosNamespace) + name;
}

bool IsLabelProperty(const std::string& iri) {
  return iri == Skos("prefLabel") || iri == Skos("altLabel") || iri == Skos("hiddenLabel");
}

bool IsNoteLinktype(const TThesaur& thesaurus, int16_t linktype) {
  return thesaurus.Reciprocal(linktype) == 0 && thesaurus.CompoundOrigin(linktype) == 0;
}

// The relations and the note that keep their meaning both ways.
constexpr std::pair<const char*, const char*> kStandard[] = {
    {"BT", "broader"}, {"NT", "narrower"}, {"RT", "related"}, {"SN", "scopeNote"}};

}  // namespace

std::optional<std::string> StandardSkosMnemonic(const std::string& iri) {
  for (const auto& [mnemonic, name] : kStandard)
    if (iri == Skos(name)) return mnemonic;
  return std::nullopt;
}

std::optional<std::string> ExpandSkosName(const std::string& text) {
  if (text.size() > 5 && text.compare(0, 5, "skos:") == 0) return Skos("") + text.substr(5);
  if (text.size() > 2 && text.front() == '<' && text.back() == '>')
    return text.substr(1, text.size() - 2);
  const size_t colon = text.find(':');
  if (colon != std::string::npos && colon > 0 && text.find_first_of(" <>\"") == std::string::npos &&
      text.compare(colon, 3, "://") == 0)
    return text;
  return std::nullopt;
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
  if (keyword != 0 && (linktype == keyword || linktype == thesaurus.Reciprocal(keyword))) return {};
  for (const auto& [standard, name] : kStandard)
    if (mnemonic == standard)
      return {mnemonic == "SN" ? TSkosRole::Note : TSkosRole::Relation, Skos(name)};
  if (mnemonic == "UF") return {TSkosRole::Label, Skos("altLabel")};
  if (mnemonic == "USE") return {TSkosRole::LeadIn, {}};
  if (IsNoteLinktype(thesaurus, linktype)) return {TSkosRole::Note, Skos("note")};
  return {};
}

}  // namespace ravo
