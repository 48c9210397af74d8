// The desktop program's command-line rule: which first argument names the thesaurus to open.
#pragma once

#include <string>

namespace ravo {

// An argument beginning with "/" is an option (such as "/p") and opens nothing. Here absolute
// paths begin with "/" too, so only a single name after the slash that names nothing existing
// ("/p", "/automation") counts as an option; "/home/ann/birds.the" is opened.
bool IsThesaurusArgument(const std::string& argument);

}  // namespace ravo
