// The two file forms of a TRichDocument: RTF and plain text, and saving either to a file.
#pragma once

#include <string>

#include "output/FileReplace.h"
#include "output/RichDocument.h"

namespace ravo {

// RTF 1 in code page 1252, Arial 8 point: each paragraph with its tab stops (\tx, in twips),
// bold runs in \b, underlined ones in \ul, tabs as \tab and paragraphs ended by \par; bytes from
// 0x80 and control bytes as \'hh, and \ { } escaped. Given to `sink` in pieces.
void WriteRtf(const TRichDocument& document, const TByteSink& sink);
// The same as one text.
std::string RtfText(const TRichDocument& document);

// The bytes of the document, its paragraphs separated by CR LF.
std::string PlainText(const TRichDocument& document);

// True when `path` names a plain-text file: its extension is ".txt" in any letter case.
bool IsPlainTextName(const std::string& path);

// Writes the document to `path`, as plain text when IsPlainTextName, otherwise as RTF, through
// ReplaceFile: an EInOutError naming the path and the system's error leaves no partial file and
// an old file intact.
void SaveDocument(const TRichDocument& document, const std::string& path);

}  // namespace ravo
