// Reading and writing the fields of thesaurus records through a TIDB's current key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/IndexedFile.h"

namespace ravo {

// Reads go on from the current read position; past the end of the data they give zeros and set
// EndOfData, as TIDB reads do.
int16_t ReadInt16(TIDB& db);
uint8_t ReadByte(TIDB& db);
// A length byte and that many bytes.
std::string ReadShortString(TIDB& db);
// The whole data of the current key, from its first byte.
std::string ReadAllData(TIDB& db);

// Appends `bytes` to the new data of the current key, in pieces TIDB accepts; nothing (not even
// the opening of a write) for no bytes.
void WriteRecord(TIDB& db, std::string_view bytes);

// Record building in memory, so that a record is handed to TIDB in one piece.
void AppendInt16(std::string& out, int16_t value);
void AppendByte(std::string& out, uint8_t value);
// A length byte and the text, cut to 255 bytes.
void AppendShortString(std::string& out, std::string_view text);

}  // namespace ravo
