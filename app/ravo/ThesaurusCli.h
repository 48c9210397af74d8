// What the thesaurus commands share: opening FILE with its word lists, typed terms, linktypes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "ConsoleText.h"
#include "FileCommand.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::cli {

// The valued options of a thesaurus command: its own and the word-list options every one takes.
std::vector<std::string> WithWordListOptions(std::vector<std::string> own);
// The usage text of those word-list options, for the help listing.
inline constexpr const char* kWordListUsage = "[--stoplist PATH] [--suffixes PATH]";

// Checks the option syntax and that there are `least` to `most` positionals; 0, or the status of
// the usage error printed (its usage line "ravo NAME USAGE").
int LineStatus(const TArgs& args, size_t least, size_t most, const std::string& name,
               const char* usage);

using TThesaurusBody = std::function<int(TThesaur&)>;

// Opens `file` (a ".the" file) with the word lists of `args` (--stoplist, --suffixes, or else
// those the program loads), runs `body` on it and closes it, and returns the body's status.
// Reading refuses a missing file; writing creates it. The body runs as RunOnFile runs it, so that
// a failed command leaves nothing behind; a file it created is removed. Inside `ravo run` the
// body runs on the script's open thesaurus instead (TScriptThesaurus).
int WithThesaurus(const std::string& file, const TArgs& args, TPrompter& prompter, TFileUse use,
                  const TThesaurusBody& body);

// Puts into `thesaurus` the thesaurus `file` opened for `use` as WithThesaurus opens it, with
// `lists` loaded for it from `args` (they must outlive it). 0, or 1 after saying why, or 2 for a
// FILE that is no ".the" file.
int OpenThesaurus(const std::string& file, const TArgs& args, TPrompter& prompter, TFileUse use,
                  TAncillaryLists& lists, std::unique_ptr<TThesaur>& thesaurus);

// The stop and suffix lists: from the files that --stoplist and --suffixes name, else found as
// the program finds them. False, after saying why, when a named file cannot be read.
bool LoadWordLists(const TArgs& args, TAncillaryLists& lists);

// A term as the term entry dialog makes it from typed text (FromConsole): the first 255 bytes,
// folded to ASCII and upper-cased. Notes, mnemonics and names are taken with FromConsole alone.
std::string TypedTerm(const std::string& argument);

// Prints "ravo: " + message on standard error and returns 1. Stored text in the message goes
// through ToConsole first.
int Refuse(const std::string& message);
// Prints one line of stored texts on standard output, each through ToConsole, separated by tabs.
void PrintLine(const std::vector<std::string>& fields);

// A whole decimal number in [low, high], or nothing.
std::optional<long> ParseNumber(const std::string& text, long low, long high);

// A linktype given as a number 0..255 or as a mnemonic of the thesaurus (exactly as stored).
// Nothing, after saying why on standard error, when it is neither.
std::optional<int16_t> ParseLinktype(const TThesaur& thesaurus, const std::string& argument);

}  // namespace ravo::cli
