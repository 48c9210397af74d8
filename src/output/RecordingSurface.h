// TRecordingSurface: a TPrintSurface with fixed metrics that records what is drawn.
#pragma once

#include <string>
#include <vector>

#include "output/PrintSurface.h"

namespace ravo {

// Every byte is as wide as the font's points (one more in bold) and a line is twice the points
// high, so that layouts can be worked out by hand; the page is as large as it is told. Records
// each call as a line: "begin", "end", "page", and for a text "X Y FONT TEXT", FONT being the
// points followed by "b" for bold and "i" for italic ("100 50 12b ANIMALS").
class TRecordingSurface : public TPrintSurface {
 public:
  TRecordingSurface(int pageWidth, int pageHeight) : width_(pageWidth), height_(pageHeight) {}

  std::vector<std::string> Calls;

  void BeginDocument() override { Calls.push_back("begin"); }
  void EndDocument() override { Calls.push_back("end"); }
  void NewPage() override { Calls.push_back("page"); }
  int PageWidth() const override { return width_; }
  int PageHeight() const override { return height_; }
  void SetFont(const TPrintFont& font) override { font_ = font; }
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view) override { return 2 * font_.Points; }
  void DrawText(int x, int y, std::string_view text) override;

 private:
  int width_;
  int height_;
  TPrintFont font_;
};

}  // namespace ravo
