// DumpIDB: a readable account of a database file's structure, taken from its raw bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace ravo {

// Writes the structure of the database file whose bytes are `file`: its size and free-list head,
// every index block reached from the root (position, subtree pointers, entries with their data
// pointers and the records of each data chain), the free list, a summary and the problems found.
// The file is only read; every walk is bounded by a visited set, so a damaged file gives a report
// naming what is wrong ("cycle", "past end of file", ...), never a hang. Returns the number of
// problems found.
int DumpIDB(std::span<const uint8_t> file, std::ostream& out);

// A key as one line of text: bytes outside 32..126 become \xHH (lower case) and the backslash
// itself \\, so that the text stands for exactly one key.
std::string PrintableKey(std::string_view key);

}  // namespace ravo
