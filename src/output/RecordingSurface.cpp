// TRecordingSurface: a TPrintSurface with fixed metrics that records what is drawn.
#include "output/RecordingSurface.h"

namespace ravo {

int TRecordingSurface::TextWidth(std::string_view text) {
  return static_cast<int>(text.size()) * (font_.Points + (font_.Bold ? 1 : 0));
}

void TRecordingSurface::DrawText(int x, int y, std::string_view text) {
  Calls.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(font_.Points) +
                  (font_.Bold ? "b" : "") + (font_.Italic ? "i" : "") + " " + std::string(text));
}

}  // namespace ravo
