// TConversionWindowReport: the path field, the output area and the Close button of the window.
#include "ui/output/ConversionWindowReport.h"

#include <QApplication>
#include <QFile>

#include "ui/TIDBNewForm.h"
#include "ui/WidgetText.h"

namespace ravo {
namespace {

constexpr qint64 kRepaintInterval = 50;  // milliseconds: 20 repaints a second

}  // namespace

void TConversionWindowReport::Begin(const std::string& newPath) {
  // A path is a file-system name, not thesaurus text.
  window_.PathnameEdit->setText(QFile::decodeName(newPath.c_str()));
  window_.OutputRichEdit->clear();
  window_.CloseButton->setEnabled(false);
  window_.show();
  window_.repaint();
  sinceShown_.invalidate();
}

void TConversionWindowReport::AppendText(const std::string& text) {
  window_.AppendReportLine(text);
}

void TConversionWindowReport::ReplaceText(const std::string& text) {
  if (sinceShown_.isValid() && sinceShown_.elapsed() < kRepaintInterval) return;
  sinceShown_.start();
  window_.OutputRichEdit->setPlainText(FromCp1252(text));
  window_.OutputRichEdit->repaint();
}

void TConversionWindowReport::End() {
  window_.CloseButton->setEnabled(true);
  window_.hide();
}

}  // namespace ravo
