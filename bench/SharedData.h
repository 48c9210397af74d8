// The real thesauri the benchmarks read where they are present: their folder, and the linktypes
// of their delimited layouts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ravo::bench {

// The folder of the real thesauri: RAVO_SHARED_DATA when set, else ../shared/data beside the
// checkout; empty when it holds no thesauri/ folder.
inline std::filesystem::path SharedData() {
  const char* env = std::getenv("RAVO_SHARED_DATA");
  const std::filesystem::path dir =
      env ? std::filesystem::path(env)
          : std::filesystem::path(__FILE__).parent_path() / "../../shared/data";
  std::error_code ignored;
  return std::filesystem::exists(dir / "thesauri", ignored) ? dir : std::filesystem::path();
}

struct TLinktype {
  int16_t Number;
  const char* Mnemonic;
  int16_t Reciprocal;
};

// The linktypes of the delimited layouts: three notes, USE/UF, BT/NT, RT (its own reciprocal).
inline constexpr TLinktype kDelimitedLinktypes[] = {{1, "SN", 0},  {2, "CN", 0}, {3, "HN", 0},
                                                    {4, "USE", 5}, {5, "UF", 0}, {6, "BT", 7},
                                                    {7, "NT", 0},  {8, "RT", 8}};

}  // namespace ravo::bench
