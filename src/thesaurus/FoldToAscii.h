// FoldToAscii: the folding of a heading's cp1252 bytes into printable ASCII, and capitals.
#pragma once

#include <cstddef>
#include <string>

namespace ravo {

// Bytes 32..127 stay; accented cp1252 letters become their base letter (É -> E, Ñ -> N, Œ -> E),
// every other byte (controls, symbols, 128..191 apart from Œ/œ) becomes '?'. Changes `term` in
// place. Callers fold a heading before using it as a key; the model's operations do not fold.
void FoldToAscii(std::string& term);
void FoldToAscii(char* text, size_t length);

// A term as the user types it becomes a heading: folded, then a-z made capitals.
void FoldTypedTerm(std::string& term);
void FoldTypedTerm(char* text, size_t length);

// "a" to "z" become "A" to "Z"; every other byte stays.
inline char UpperCaseByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
// "a" to "z" in `text` become "A" to "Z"; every other byte stays.
void UpperCaseInPlace(char* text, size_t length);

}  // namespace ravo
