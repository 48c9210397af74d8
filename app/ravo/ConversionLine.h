// What the commands that convert a file into a new thesaurus share: their line and their input.
#pragma once

#include <string>

#include "ThesaurusCli.h"

namespace ravo::cli {

// Whether `path` ends in ".the" in any letter case: a thesaurus, never converted into itself.
bool EndsWithThe(const std::string& path);

// Checks the line of a conversion (one input) and sets the answer of its questions from --yes or
// --no; 0, or the status of the usage error printed.
int ConversionLine(const TArgs& args, TConsolePrompter& prompter, const std::string& name,
                   const char* usage);

// The refusal of a thesaurus file given as the input; status 1.
int RefuseTheInput(const std::string& input);

}  // namespace ravo::cli
