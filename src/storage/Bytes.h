// Little-endian integer helpers: the one place where on-disk integers are encoded and decoded.
#pragma once

#include <cstdint>
#include <cstring>

namespace ravo {

inline int32_t GetInt32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift: as an int, a top byte of 0x80 or more would
  // be shifted into the sign bit. Reading byte by byte needs no alignment of p.
  const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(v);
}

inline int16_t GetInt16(const uint8_t* p) {
  // The bytes FF FF give -1, so a stored size above 32767 comes back negative.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

inline void PutInt32(uint8_t* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void PutInt16(uint8_t* p, int16_t value) {
  const uint16_t v = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace ravo
