// The one conversion between a TRichDocument and the QTextDocument the preview edits.
#include "ui/output/RichTextBridge.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <vector>

#include "ui/WidgetText.h"

namespace ravo {
namespace {

// Turns a TRichDocument into an editable QTextDocument and reads the edited text back, one
// QTextBlock standing for one paragraph. Loading converts cp1252 text to QString and tab stops
// from points to pixels; reading takes each step the other way. Both directions need the same dpi,
// or the tab stops come back scaled.
QList<QTextOption::Tab> TabsAt(const std::vector<int>& points, qreal dpi) {
  QList<QTextOption::Tab> tabs;
  for (const int point : points)
    tabs.append(QTextOption::Tab(point * dpi / 72.0, QTextOption::LeftTab));
  return tabs;
}

// Rounds to the nearest point, because the pixel position is seldom exact: 50 points at 96 dpi
// load as 66.67 pixels, which truncation could turn into 49.
std::vector<int> PointsOf(const QList<QTextOption::Tab>& tabs, qreal dpi) {
  std::vector<int> points;
  for (const QTextOption::Tab& tab : tabs)
    points.push_back(static_cast<int>(std::lround(tab.position * 72.0 / dpi)));
  return points;
}

QTextCharFormat FormatOf(TRunStyle style) {
  QTextCharFormat format;
  format.setFontWeight(style == TRunStyle::Bold ? QFont::Bold : QFont::Normal);
  format.setFontUnderline(style == TRunStyle::Underline);
  return format;
}

TRunStyle StyleOf(const QTextCharFormat& format) {
  // A run holds one style, so bold wins where a fragment is both bold and underlined.
  if (format.fontWeight() >= QFont::Bold) return TRunStyle::Bold;
  return format.fontUnderline() ? TRunStyle::Underline : TRunStyle::Normal;
}

}  // namespace

void LoadRichDocument(const TRichDocument& document, QTextDocument& target, qreal dpi) {
  target.clear();
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  bool first = true;
  document.ForEachParagraph([&](const TParagraph& paragraph) {
    QTextBlockFormat block;
    block.setTabPositions(TabsAt(paragraph.TabStops, dpi));
    // A cleared document still has one empty block. The first paragraph reformats it, as inserting
    // would leave a blank line on top.
    if (first)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block);
    first = false;
    for (const TRun& run : paragraph.Runs)
      cursor.insertText(FromCp1252(run.Text), FormatOf(run.Style));
  });
  cursor.endEditBlock();
  target.clearUndoRedoStacks();  // undo goes back to the loaded text, not past it
}

TRichDocument ReadRichDocument(const QTextDocument& source, qreal dpi) {
  TRichDocument document;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    // Written before each block but the first, so the text gets no break after its last paragraph.
    if (block != source.begin()) document.Append("\r\n");
    document.SetTabStops(PointsOf(block.blockFormat().tabPositions(), dpi));
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QString text = fragment.text();
      // Shift+Enter leaves U+2028 inside a block, and cp1252 has no such character, so this must
      // come before ToCp1252.
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      document.SetStyle(StyleOf(fragment.charFormat()));
      document.Append(ToCp1252(text));
    }
  }
  return document;
}

}  // namespace ravo
