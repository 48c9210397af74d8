// The file name of a thesaurus from its base name, the base name of a thesaurus path, and
// whether two paths name one file.
#pragma once

#include <string>

namespace ravo {

// BaseName + ".THE", cut to 255 bytes. On a case-sensitive file system an existing file whose
// name is the base name plus that extension in any letter case is the one meant (".the" first,
// then ".THE", then any other); when there is none, the name with a lower-case extension.
std::string ThesaurusFileName(const std::string& baseName);

// `path` without its extension: cut at the last "." of the file name only, so that a folder with
// a dot in its name is never cut ("/data/v2.0/animals" stays whole).
std::string ThesaurusBaseName(const std::string& path);

// True when both paths name one existing file (also through "..", hard or symbolic links).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace ravo
