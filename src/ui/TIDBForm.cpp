// TIDBForm: the controls of the file maintenance window and its report.
#include "ui/TIDBForm.h"

#include <QFile>
#include <QTextCursor>
#include <QTextOption>
#include <QVBoxLayout>

#include <string>

#include "ui/DesignScale.h"
#include "ui/WidgetText.h"

namespace ravo {

// Builds a window with a read-only path line, a read-only report and a Close button, and offers
// AppendReportLine to fill the report. The constructor only sets up the controls; the path and the
// report text come from whoever uses the window. Each report line is converted to Unicode piece by
// piece, because the path and the text around it are in different encodings, and is then added at
// the end of the document.
TIDBForm::TIDBForm(QWidget* parent)
    : QDialog(parent),
      PathnameEdit(new QLineEdit(this)),
      OutputRichEdit(new QTextEdit(this)),
      CloseButton(new QPushButton(QStringLiteral("Close"), this)) {
  setWindowTitle(QStringLiteral("IDB file maintainance"));
  resize(Scaled(*this, QSize(254, 297)));

  PathnameEdit->setObjectName(QStringLiteral("PathnameEdit"));
  PathnameEdit->setReadOnly(true);
  QPalette tip = PathnameEdit->palette();
  tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
  PathnameEdit->setPalette(tip);

  OutputRichEdit->setObjectName(QStringLiteral("OutputRichEdit"));
  OutputRichEdit->setReadOnly(true);
  OutputRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // defaultTextOption returns a copy, so the tab stops take effect only when the option is set
  // back on the document.
  QTextOption option = OutputRichEdit->document()->defaultTextOption();
  option.setTabs({QTextOption::Tab(Scaled(*OutputRichEdit, 70), QTextOption::LeftTab),
                  QTextOption::Tab(Scaled(*OutputRichEdit, 140), QTextOption::LeftTab)});
  OutputRichEdit->document()->setDefaultTextOption(option);

  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });

  auto* layout = new QVBoxLayout(this);
  const int margin = Scaled(*this, 8);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(PathnameEdit);
  layout->addWidget(OutputRichEdit, 1);
  layout->addWidget(CloseButton, 0, Qt::AlignHCenter);
}

void TIDBForm::AppendReportLine(const std::string& line, const std::string& path) {
  // Keys are cp1252 like all thesaurus text; the path is a file-system name (UTF-8).
  QString text;
  std::string::size_type from = 0;
  // An empty path would be found at every position without moving `from` on, so the search is
  // skipped for it. For "Packing /a/b.idb\r\n" with path "/a/b.idb", the match at 8 adds "Packing
  // " and the file name, `from` becomes 16, and the line end is left for the code after the loop.
  for (std::string::size_type at = path.empty() ? std::string::npos : line.find(path);
       at != std::string::npos; at = line.find(path, from)) {
    text += FromCp1252(line.substr(from, at - from)) + QFile::decodeName(path.c_str());
    from = at + path.size();
  }
  text += FromCp1252(line.substr(from));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor cursor(OutputRichEdit->document());
  // Writes at the end wherever the widget's own cursor stands.
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);  // plain text: a path or a key is never read as markup
}

}  // namespace ravo
