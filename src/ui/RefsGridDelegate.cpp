// TRefsGridDelegate: the references grid's cells drawn from the heading's references and notes.
#include "ui/RefsGridDelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "ui/WidgetText.h"

namespace ravo {

namespace {

// Word-wrapped, top-left, with "&" kept as it is (no mnemonic underlining).
constexpr int kCellTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

TRefsGridDelegate::TRefsGridDelegate(TCellText cellText, QObject* parent)
    : QStyledItemDelegate(parent), cellText_(std::move(cellText)) {}

void TRefsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  // The background and the selection come from the style, the text from the references.
  QStyledItemDelegate::paint(painter, option, index);
  const std::optional<std::string> text = cellText_(index.row(), index.column());
  if (!text) return;
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  painter->save();
  painter->setFont(option.font);
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(option.rect, kCellTextFlags, FromCp1252(*text));
  painter->restore();
}

int TRefsGridDelegate::WrappedHeight(const QFont& font, int width, const QString& text) {
  const QFontMetrics metrics(font);
  const QRect start(0, 0, std::max(1, width), 13);
  return std::max(metrics.height(), metrics.boundingRect(start, kCellTextFlags, text).height());
}

}  // namespace ravo
