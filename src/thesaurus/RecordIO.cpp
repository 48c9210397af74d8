// Record field helpers over TIDB reads and writes; integers go through the one little-endian pair.
#include "thesaurus/RecordIO.h"

#include <algorithm>

#include "storage/Bytes.h"

namespace ravo {
namespace {
constexpr size_t kMaxWritePiece = 32767;
}

int16_t ReadInt16(TIDB& db) {
  uint8_t bytes[2];
  db.ReadData(bytes, 2);
  return GetInt16(bytes);
}

uint8_t ReadByte(TIDB& db) {
  uint8_t byte;
  db.ReadData(&byte, 1);
  return byte;
}

std::string ReadShortString(TIDB& db) {
  const uint8_t length = ReadByte(db);
  std::string text(length, '\0');
  if (length > 0) db.ReadData(text.data(), length);
  return text;
}

std::string ReadAllData(TIDB& db) {
  // TIDB tells only that a read went past the end, so the data is taken one byte at a time.
  std::string data;
  db.BeginRead();
  for (;;) {
    const uint8_t byte = ReadByte(db);
    if (db.EndOfData()) break;
    data += static_cast<char>(byte);
  }
  return data;
}

void WriteRecord(TIDB& db, std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t piece = std::min(bytes.size(), kMaxWritePiece);
    db.WriteData(bytes.data(), static_cast<int>(piece));
    bytes.remove_prefix(piece);
  }
}

void AppendInt16(std::string& out, int16_t value) {
  uint8_t bytes[2];
  PutInt16(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), 2);
}

void AppendByte(std::string& out, uint8_t value) {
  out += static_cast<char>(value);
}

void AppendShortString(std::string& out, std::string_view text) {
  text = text.substr(0, 255);
  AppendByte(out, static_cast<uint8_t>(text.size()));
  out.append(text);
}

}  // namespace ravo
