// TRefsGridDelegate: draws the references grid's cells, mnemonics and word-wrapped texts.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <string>

namespace ravo {

// The grid holds no data of its own: each cell asks `cellText` for its cp1252 text, and a row
// for which it gives nothing stays blank.
class TRefsGridDelegate : public QStyledItemDelegate {
 public:
  using TCellText = std::function<std::optional<std::string>(int row, int column)>;

  TRefsGridDelegate(TCellText cellText, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The height of `text` word-wrapped to `width` pixels in `font`, "&" as an ordinary character;
  // at least one line, so that an empty note keeps a row that can be picked.
  static int WrappedHeight(const QFont& font, int width, const QString& text);

 private:
  TCellText cellText_;
};

}  // namespace ravo
