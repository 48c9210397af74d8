// TThePreForm: the print preview window, which shows the display or the summary as rich text.
#include "ui/output/TThePreForm.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "output/Display.h"
#include "output/DocumentWriters.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/output/RichTextBridge.h"

namespace ravo {

// Shows a generated thesaurus report in an editable text window, and saves or prints the text as
// edited. Generating fills a TRichDocument, which ShowDocument loads into PreRichEdit in place of
// the earlier text; saving converts the editor's content back, while printing uses the
// QTextDocument directly. The Report menu also holds state: the check on its first item, Summary,
// decides whether FormActivate generates the summary or the display. The constructor runs
// FormActivate so that this item exists before other methods read it.
TThePreForm::TThePreForm(Travoform& main, QWidget* parent)
    : QMainWindow(parent),
      PreRichEdit(new QTextEdit),
      ReportMenu(new QMenu(QStringLiteral("&Report"), this)),
      SaveDialog(new QFileDialog(this)),
      main_(main),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("ThePreForm"));
  setWindowTitle(QStringLiteral("Ravo print preview"));
  resize(600, 500);

  PreRichEdit->setObjectName(QStringLiteral("PreRichEdit"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(11);
  PreRichEdit->setFont(arial);
  PreRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PreRichEdit->setTabChangesFocus(false);  // Tab types a tab
  PreRichEdit->setAcceptRichText(true);
  setCentralWidget(PreRichEdit);

  SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
  SaveDialog->setWindowTitle(QStringLiteral("Save RTF display as"));
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setFileMode(QFileDialog::AnyFile);
  SaveDialog->setDefaultSuffix(QStringLiteral("rtf"));
  SaveDialog->setNameFilters({QStringLiteral("Rich Text Format (*.rtf)"),
                              QStringLiteral("Text (*.txt)"), QStringLiteral("All files (*.*)")});

  BuildMenus();
  FormActivate();
}

TThePreForm::~TThePreForm() = default;

void TThePreForm::BuildMenus() {
  // The command is taken as auto because each lambda has its own type. Wrapping it in Guarded here
  // covers every entry of the File and Edit menus.
  const auto add = [this](QMenu* menu, const char* name, const char* caption,
                          const QKeySequence& shortcut, auto command) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, Guarded(command));
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  add(file, "SaveAs1", "Save &As...", QKeySequence(), [this] { SaveAs1Click(); });
  add(file, "Print1", "&Print...", QKeySequence(), [this] { Print1Click(); });
  add(file, "PrintSetup1", "P&rint Setup...", QKeySequence(), [this] { PrintSetup1Click(); });
  add(file, "Exit1", "E&xit", QKeySequence(), [this] { hide(); });
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  add(edit, "Cut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { PreRichEdit->cut(); });
  add(edit, "Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { PreRichEdit->copy(); });
  add(edit, "Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
      [this] { PreRichEdit->paste(); });
  ReportMenu->setObjectName(QStringLiteral("Report1"));
  menuBar()->addMenu(ReportMenu);
}

bool TThePreForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); })();
  return QMainWindow::event(event);
}

void TThePreForm::FormActivate() {
  // Must be read before clear(), which deletes the menu's actions and the check with them. On the
  // first call the menu is empty and the result is false.
  const bool summaryChecked =
      !ReportMenu->actions().isEmpty() && ReportMenu->actions().front()->isChecked();
  ReportMenu->clear();
  QAction* summary = ReportMenu->addAction(QStringLiteral("Summary"));
  summary->setObjectName(QStringLiteral("Summary1"));
  summary->setShortcut(QKeySequence(Qt::ALT | Qt::Key_0));
  summary->setCheckable(true);
  summary->setChecked(summaryChecked);
  connect(summary, &QAction::triggered, this, Guarded([this] { GenerateSummary(); }));

  TThesaur* thesaurus = main_.Thesaurus();
  if (!thesaurus) return;
  std::vector<std::string> names;
  thesaurus->ListReportFormats(names);
  bool current = false;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names are shown as they are: an "&" is no access key here.
    QAction* item =
        ReportMenu->addAction(FromCp1252(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The item's text is converted and has its "&" doubled, so it cannot serve as the name. A
    // format "A&B" has the text "A&&B", but SelectReportFormat loads the bytes "A&B" kept here.
    item->setData(QByteArray::fromStdString(names[i]));
    item->setCheckable(true);
    // Index 0 gets Alt+1 and index 8 gets Alt+9. Later formats have no shortcut, as Alt+0 belongs
    // to Summary.
    if (i < 9) item->setShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + static_cast<int>(i))));
    connect(item, &QAction::triggered, this, Guarded([this, item] { SelectReportFormat(item); }));
    if (names[i] == thesaurus->FormatName) {
      item->setChecked(true);
      current = true;
    }
  }
  if (!current) return;
  if (summaryChecked)
    GenerateSummary();
  else
    GenerateDisplay();
}

void TThePreForm::SelectReportFormat(QAction* item) {
  // Qt has already toggled the clicked item, so choosing the checked format again would leave it
  // unchecked. The loop restores its check and clears the others, Summary included.
  for (QAction* other : ReportMenu->actions()) other->setChecked(other == item);
  TThesaur* thesaurus = main_.Thesaurus();
  if (!thesaurus) return;
  thesaurus->LoadReportFormat(item->data().toByteArray().toStdString());
  GenerateDisplay();
}

void TThePreForm::GenerateDisplay() {
  TThesaur* thesaurus = main_.Thesaurus();
  if (!thesaurus) return;
  TRichDocument document;
  ravo::GenerateDisplay(*thesaurus, main_.PrintOptions(), main_.Prompter(), document);
  ShowDocument(document);
}

void TThePreForm::GenerateSummary() {
  TThesaur* thesaurus = main_.Thesaurus();
  if (!thesaurus) return;
  TRichDocument document;
  // Clamped before the cast to uint8_t, which would wrap: 300 would become 44 and -1 would become
  // 255.
  const int threshold = std::clamp(main_.Analysis().StandardizationThreshold, 0, 255);
  ravo::GenerateSummary(*thesaurus, static_cast<uint8_t>(threshold),
                        ToCp1252(QLocale::system().decimalPoint()), document);
  ShowDocument(document);
  // Set here because ShowSummary arrives without a click, and a click on Summary when it is
  // already checked has just toggled it off.
  ReportMenu->actions().front()->setChecked(true);
}

void TThePreForm::ShowDisplay() {
  // Must come before activateWindow(): the activation runs FormActivate, which would replace the
  // display with the summary if Summary were still checked.
  ReportMenu->actions().front()->setChecked(false);
  GenerateDisplay();
  show();
  raise();
  activateWindow();
}

void TThePreForm::ShowSummary() {
  GenerateSummary();
  show();
  raise();
  activateWindow();
}

void TThePreForm::ShowDocument(const TRichDocument& document) {
  const TBusyScope busy(main_.Prompter());
  LoadRichDocument(document, *PreRichEdit->document(), PreRichEdit->logicalDpiX());
  // LoadRichDocument writes through a cursor of its own, so the editor's caret has to be moved
  // separately.
  PreRichEdit->moveCursor(QTextCursor::Start);
}

// Uses the same DPI as ShowDocument, so tab stops return to their points: 36 points at 96 dpi load
// as 48 pixels, and 48 * 72 / 96 is 36 again.
TRichDocument TThePreForm::EditedDocument() const {
  return ReadRichDocument(*PreRichEdit->document(), PreRichEdit->logicalDpiX());
}

bool TThePreForm::SaveTo(const std::string& path) {
  // Reading the editor back is inside the try as well, so a standard exception from either step
  // ends in the message and false.
  try {
    SaveDocument(EditedDocument(), path);
    return true;
  } catch (const std::exception&) {
    main_.Prompter().Message(TMsgKind::Error, "Could not save", "", TMsgButtons::OK);
    return false;
  }
}

void TThePreForm::PrintDocument(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Thesaurus display"));
  // Prints straight from the editor's document, so characters outside cp1252 are not turned into
  // "?" as they are when saving.
  PreRichEdit->document()->print(&printer);
}

void TThePreForm::SaveAs1Click() {
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  // The result can be ignored because SaveTo has already told the user about a failure.
  SaveTo(QFile::encodeName(SaveDialog->selectedFiles().front()).toStdString());
}

void TThePreForm::Print1Click() {
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() == QDialog::Accepted) PrintDocument(*printer_);
}

// The dialog changes printer_ itself, the same object Print1Click uses, so the setup holds for
// later prints as long as the window exists.
void TThePreForm::PrintSetup1Click() {
  QPageSetupDialog(printer_.get(), this).exec();
}

}  // namespace ravo
