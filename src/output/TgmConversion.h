// ConvertTgmFile: a TGM text file (heading lines and tagged references) into a new thesaurus.
#pragma once

#include <string>

#include "output/ConversionReport.h"
#include "platform/Prompter.h"
#include "thesaurus/WordLists.h"

namespace ravo {

// Writes the thesaurus beside `inputPath` in one pass with the bulk writer, its linktype table
// being the tags met (SN, PN, CN and untagged notes as 1, USE/UF, BT/NT, RT as 2 to 6, any other
// tag a note linktype from 7 up). Headings must come in ascending order: one out of order, and
// a reference line standing where a heading belongs, is discarded with its references, counted,
// and reported at the end. Messages go through `prompter`, the running texts to `report`.
TConversionResult ConvertTgmFile(const std::string& inputPath, TPrompter& prompter,
                                 TConversionReport& report, const TAncillaryLists& wordLists);

}  // namespace ravo
