// TTheClipForm: the term clipboard's menu commands, its list and double-click.
#include "ui/TTheClipForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>

#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// Row height in design pixels; ShowItems scales it for the list before use.
constexpr int kItemHeight = 13;

// The menu creates the action and owns it, so the returned pointer is good for as long as the menu
// lives.
QAction* NewAction(QMenu* menu, const QString& caption, const QString& name,
                   const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  return action;
}

}  // namespace

// Members are initialised in the order the header declares them, so EditMenu must stay declared
// ahead of the five actions that are added to it.
TTheClipForm::TTheClipForm(Travoform& main, QWidget* parent)
    : QMainWindow(parent),
      ClipListBox(new QListWidget(this)),
      EditMenu(menuBar()->addMenu(QStringLiteral("&Edit"))),
      Delete1(NewAction(EditMenu, QStringLiteral("&Delete"), QStringLiteral("Delete1"),
                        QKeySequence(Qt::Key_Delete))),
      Insert1(NewAction(EditMenu, QStringLiteral("&Insert"), QStringLiteral("Insert1"),
                        QKeySequence(Qt::Key_Insert))),
      Addtothesaurus1(NewAction(EditMenu, QStringLiteral("Add to &thesaurus"),
                                QStringLiteral("Addtothesaurus1"),
                                QKeySequence(Qt::CTRL | Qt::Key_T))),
      Copyall1(NewAction(EditMenu, QStringLiteral("&Copy all"), QStringLiteral("Copyall1"),
                         QKeySequence(Qt::Key_F10))),
      Pasteall1(NewAction(EditMenu, QStringLiteral("&Paste all"), QStringLiteral("Pasteall1"),
                          QKeySequence(Qt::SHIFT | Qt::Key_F10))),
      main_(main) {
  setObjectName(QStringLiteral("TheClipForm"));
  setWindowTitle(QStringLiteral("Ravo32 clipboard"));
  resize(Scaled(*this, QSize(245, 162)));
  // A hidden main window must not end the program when this one is closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  ClipListBox->setObjectName(QStringLiteral("ClipListBox"));
  setCentralWidget(ClipListBox);

  connect(Delete1, &QAction::triggered, this, Guarded([this] { Delete1Click(); }));
  connect(Insert1, &QAction::triggered, this, Guarded([this] { Insert1Click(); }));
  connect(Addtothesaurus1, &QAction::triggered, this, Guarded([this] { Addtothesaurus1Click(); }));
  connect(Copyall1, &QAction::triggered, this, Guarded([this] { Copyall1Click(); }));
  connect(Pasteall1, &QAction::triggered, this, Guarded([this] { PasteAll(); }));
  connect(ClipListBox, &QListWidget::itemDoubleClicked, this,
          Guarded([this] { ClipListBoxDblClick(); }));
}

void TTheClipForm::ClipTerm(const std::string& term) {
  // An empty result means nothing was added, so the rows and the selection are left as they are.
  if (const auto place = list_.AddUnlessPresent(term)) ShowInserted(*place);
}

void TTheClipForm::PasteAll() {
  // The list holds cp1252 strings, so the clipboard's text is converted on the way in;
  // Copyall1Click converts the other way.
  list_.ReplaceWithLines(ToCp1252(QGuiApplication::clipboard()->text()));
  ShowItems(-1);
}

void TTheClipForm::Delete1Click() {
  const int selected = SelectedIndex();
  if (selected < 0) return;
  list_.Delete(static_cast<std::size_t>(selected));
  // Nothing is selected after a deletion, so pressing Delete again does nothing until another row
  // is chosen.
  ShowItems(-1);
}

void TTheClipForm::Insert1Click() {
  TTheTermForm& dialog = *main_.Windows().TheTermForm;
  const int selected = SelectedIndex();
  dialog.setWindowTitle(QStringLiteral("Ravo32 add term to clipboard"));
  // The selected term is offered as a starting point, or an empty one when nothing is selected.
  // Accepting it unchanged adds nothing, because ClipTerm skips a term already listed.
  dialog.SetTerm(selected < 0 ? std::string() : Items()[static_cast<std::size_t>(selected)]);
  if (dialog.exec() == QDialog::Accepted) ClipTerm(dialog.Term());
}

void TTheClipForm::Addtothesaurus1Click() {
  const int selected = SelectedIndex();
  // Both tests come before Thesaurus() is dereferenced; nothing further down checks again.
  if (selected < 0 || !main_.IsWritable()) return;
  // The item is stored as it stands: the clipboard may hold a term in a case of its own.
  main_.Thesaurus()->AddTerm(Items()[static_cast<std::size_t>(selected)].substr(0, 255));
  main_.FillTermsList();
}

void TTheClipForm::Copyall1Click() {
  QGuiApplication::clipboard()->setText(FromCp1252(list_.AllText()));
}

void TTheClipForm::ClipListBoxDblClick() {
  const int selected = SelectedIndex();
  // The cut to 255 bytes is the same as in Addtothesaurus1Click, so a longer item leads to the
  // term that command would have added.
  if (selected >= 0) main_.ShowHeading(Items()[static_cast<std::size_t>(selected)].substr(0, 255));
}

int TTheClipForm::SelectedIndex() const {
  // Qt keeps the current item apart from the selection, and a row can be current without being
  // selected. Asking for both keeps the commands off a row that is not highlighted.
  const QListWidgetItem* current = ClipListBox->currentItem();
  return current != nullptr && current->isSelected() ? ClipListBox->currentRow() : -1;
}

// Rebuilds every row in list order, so that row n is Items()[n]; the commands use the selected row
// directly as an index into the list. Clearing loses the selection, so a caller that wants to keep
// it must read it first.
void TTheClipForm::ShowItems(int selected) {
  ClipListBox->clear();
  for (const std::string& item : Items()) {
    auto* row = new QListWidgetItem(FromCp1252(item), ClipListBox);
    // The view uses the hint's height only when the whole hint is valid.
    const int width = ClipListBox->fontMetrics().horizontalAdvance(row->text());
    row->setSizeHint(QSize(width, Scaled(*ClipListBox, kItemHeight)));
  }
  ClipListBox->setCurrentRow(selected);
}

void TTheClipForm::ShowInserted(std::size_t place) {
  const int selected = SelectedIndex();
  // An item inserted at or before the selected one pushes it down by one. With row 3 selected, an
  // insertion at 3 selects row 4 and one at 5 leaves row 3; with no selection, -1 is passed on.
  ShowItems(selected >= 0 && place <= static_cast<std::size_t>(selected) ? selected + 1 : selected);
}

}  // namespace ravo
