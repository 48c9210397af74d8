// The structure-transformation commands: the rule list (list, add, delete, switch) and applying it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "thesaurus/StructureTransform.h"

namespace ravo::cli {
namespace {

constexpr const char* kRulesUsage =
    "FILE [add delete-link-3|virtual-node L1 L2 L3 | delete N | toggle N]";
constexpr const char* kTransformUsage = "FILE";

// The highest link type a rule takes, as the rule window's spin boxes do.
constexpr long kMaxRuleLinktype = 32767;

// One line of the list: number (from 1), on or off, transformation, the three link types.
void PrintRule(size_t number, const TTraRule& rule) {
  PrintLine({std::to_string(number), (rule.Kind & 1) != 0 ? "on" : "off",
             TransformationName(static_cast<int16_t>(rule.Kind >> 1)),
             std::to_string(rule.Linktype1), std::to_string(rule.Linktype2),
             std::to_string(rule.Linktype3)});
}

std::optional<TTransformation> ParseTransformation(const std::string& word) {
  if (word == "delete-link-3") return TTransformation::DeleteLink3;
  if (word == "virtual-node") return TTransformation::MakeVirtualNode;
  return std::nullopt;
}

// A link type of a rule: a number from 1 to 32767 or a mnemonic of the thesaurus. Nothing, after
// saying why on standard error, when it is neither. A 0 is refused as the rule window refuses it:
// it means no link, and no rule can be made of it.
std::optional<int16_t> ParseRuleLinktype(const TThesaur& thesaurus, const std::string& argument) {
  if (argument.find_first_not_of("-0123456789") != std::string::npos)
    return ParseLinktype(thesaurus, argument);
  if (const auto number = ParseNumber(argument, 1, kMaxRuleLinktype))
    return static_cast<int16_t>(*number);
  Refuse("a link type of a rule is a number from 1 to 32767: " + argument);
  return std::nullopt;
}

int AddRule(TThesaur& thesaurus, TTransformation transformation,
            const std::vector<std::string>& linktypes) {
  TTraRule rule{NewRuleKind(transformation), 0, 0, 0};
  for (const auto& [argument, field] :
       {std::pair{&linktypes[0], &rule.Linktype1}, std::pair{&linktypes[1], &rule.Linktype2},
        std::pair{&linktypes[2], &rule.Linktype3}}) {
    const std::optional<int16_t> linktype = ParseRuleLinktype(thesaurus, *argument);
    if (!linktype) return 1;
    *field = *linktype;
  }
  thesaurus.TransformRules.push_back(rule);
  thesaurus.SaveTransformRules();
  return 0;
}

// Deletes rule `number` (from 1), or switches it on or off.
int ChangeRule(TThesaur& thesaurus, const std::string& verb, long number) {
  TTraRuleList& rules = thesaurus.TransformRules;
  if (static_cast<size_t>(number) > rules.size())
    return Refuse("no rule " + std::to_string(number) + " (there are " +
                  std::to_string(rules.size()) + ")");
  const auto rule = rules.begin() + (number - 1);
  if (verb == "delete")
    rules.erase(rule);
  else
    rule->Kind = static_cast<int16_t>(rule->Kind ^ 1);
  thesaurus.SaveTransformRules();
  return 0;
}

int Rules(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 1, 6, "rules", kRulesUsage)) return status;
  const std::vector<std::string>& given = args.Positional();
  const std::string verb = given.size() > 1 ? given[1] : "";
  const bool numbered = verb == "delete" || verb == "toggle";
  if (!(given.size() == 1 || (verb == "add" && given.size() == 6) ||
        (numbered && given.size() == 3)))
    return UsageError(std::string("usage: ravo rules ") + kRulesUsage);

  if (given.size() == 1) {
    return WithThesaurus(given[0], args, prompter, TFileUse::Read, [](TThesaur& thesaurus) {
      for (size_t i = 0; i < thesaurus.TransformRules.size(); ++i)
        PrintRule(i + 1, thesaurus.TransformRules[i]);
      return 0;
    });
  }
  if (numbered) {
    const std::optional<long> number = ParseNumber(given[2], 1, kMaxRuleLinktype);
    if (!number) return UsageError("N is the number of a rule, counted from 1: " + given[2]);
    return WithThesaurus(given[0], args, prompter, TFileUse::Write,
                         [&](TThesaur& thesaurus) { return ChangeRule(thesaurus, verb, *number); });
  }
  const std::optional<TTransformation> transformation = ParseTransformation(given[2]);
  if (!transformation)
    return UsageError("the transformation is delete-link-3 or virtual-node: " + given[2]);
  return WithThesaurus(given[0], args, prompter, TFileUse::Write, [&](TThesaur& thesaurus) {
    return AddRule(thesaurus, *transformation, {given.begin() + 3, given.end()});
  });
}

int Transform(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 1, 1, "transform", kTransformUsage)) return status;
  // Opening for writing would create a missing file, to apply no rules to it.
  const std::string& file = args.Positional()[0];
  std::error_code error;
  if (!std::filesystem::is_regular_file(ThesaurusFileName(ThesaurusBaseName(file)), error))
    return Refuse(file + ": no such file");
  return WithThesaurus(file, args, prompter, TFileUse::Write, [&prompter](TThesaur& thesaurus) {
    ApplyTransformRules(thesaurus, prompter);
    return 0;
  });
}

const TCommandGroup kRuleCommands(
    40, {{"rules", kRulesUsage,
          "lists the structure-transformation rules, one a line: number, on or off, "
          "transformation, link types 1, 2 and 3 (separated by tabs); or appends a switched-on "
          "rule (link types 1 to 32767 or mnemonics), deletes rule N or switches it on or off",
          Rules, true},
         {"transform", kTransformUsage,
          "applies the switched-on rules to FILE in list order, as the rule window's Apply does",
          Transform, true}});

}  // namespace
}  // namespace ravo::cli
