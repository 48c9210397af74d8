// FoldToAscii: the folding of a heading's cp1252 bytes into printable ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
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
// Eight bytes made capitals at once: a byte of 0x61 to 0x7A (its high bit clear) loses its 0x20
// bit; every other byte stays.
inline uint64_t UpperCaseWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  const uint64_t low = word & ~kHigh;
  const uint64_t atLeastA = low + (0x80 - 'a') * kOnes;
  const uint64_t aboveZ = low + (0x80 - 'z' - 1) * kOnes;
  const uint64_t lower = atLeastA & ~aboveZ & ~word & kHigh;
  return word ^ (lower >> 2);
}

}  // namespace ravo
