// Travoform's browsing: the terms list and its scroll bar, the heading edit, the linktype
// controls and the references grid.
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "ui/DesignScale.h"
#include "ui/QtPrompter.h"
#include "ui/RavoApplication.h"
#include "ui/RefsGridDelegate.h"
#include "ui/TermsBrowsing.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

constexpr int kBlankRowHeight = 16;

bool IsEnter(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// A plain letter key: no Ctrl, Alt or Meta with it (Shift only changes its case).
bool IsLetterKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z && !(key.modifiers() & chords);
}

char LetterOf(const QKeyEvent& key) {
  return static_cast<char>('A' + (key.key() - Qt::Key_A));
}

}  // namespace

// ---- The terms list ------------------------------------------------------------------------

void Travoform::FillTermsList() {
  if (!thesaurus_) return;
  const QSignalBlocker quiet(TermsListBox);  // moving the selection here is no List click
  TermsPage.clear();
  TermsListBox->clear();
  const int itemHeight = Scaled(*TermsListBox, kTermsItemHeight);
  const int n = TermsPageSize(TermsListBox->height(), itemHeight);
  if (ListTerm.empty()) ListTerm = " ";
  thesaurus_->GetTermsPage(ListTerm, n, TermsPage);
  for (const std::string& term : TermsPage) {
    auto* item = new QListWidgetItem(FromCp1252(ListItemText(term)));
    item->setSizeHint(QSize(TermsListBox->viewport()->width(), itemHeight));
    TermsListBox->addItem(item);
  }
  const int i = FirstIndexNotLess(TermsPage, ListTerm);
  if (i >= 0) {
    TermsListBox->setCurrentRow(i);
    ListTerm = TermsPage[static_cast<size_t>(i)];
  } else {
    ListTerm.clear();
  }
}

void Travoform::SyncScrollBar() {
  TermsScrollBar->setValue(
      ScrollPosOfTerm(ListTerm, TermsScrollBar->minimum(), TermsScrollBar->maximum()));
}

void Travoform::ListClick() {
  const int row = SelectedListRow();
  if (row < 0) return;
  ListTerm = TermsPage[static_cast<size_t>(row)];
  // At either end the page is rebuilt around the term, so that the arrow keys scroll on.
  if (row == 0 || row == static_cast<int>(TermsPage.size()) - 1) FillTermsList();
  SyncScrollBar();
}

void Travoform::PageTermsUp() {
  if (!TermsPage.empty()) ListTerm = TermsPage.front();
  FillTermsList();
}

void Travoform::PageTermsDown() {
  if (!TermsPage.empty()) ListTerm = TermsPage.back();
  FillTermsList();
}

// Runs while the scroll bar carries out `action`: its slider position is already moved, and the
// bar takes whatever position this leaves as its value.
void Travoform::TermsScrollBarAction(int action) {
  TermsListBox->setFocus();
  const int own = TermsScrollBar->sliderPosition();
  const int row = SelectedListRow();
  const int last = static_cast<int>(TermsPage.size()) - 1;
  const auto selectRow = [this](int r) {
    const QSignalBlocker quiet(TermsListBox);
    TermsListBox->setCurrentRow(r);
  };
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      if (row > 0) selectRow(row - 1);
      ListClick();
      TermsScrollBar->setSliderPosition(own);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      if (row >= 0 && row < last) selectRow(row + 1);
      ListClick();
      TermsScrollBar->setSliderPosition(own);
      break;
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderPageStepAdd:
      if (action == QAbstractSlider::SliderPageStepSub) {
        PageTermsUp();
      } else {
        PageTermsDown();
      }
      TermsScrollBar->setSliderPosition(
          ScrollPosOfTerm(ListTerm, TermsScrollBar->minimum(), TermsScrollBar->maximum()));
      break;
    case QAbstractSlider::SliderMove:
      ListTerm = KeyOfThumbPosition(own, TermsScrollBar->minimum(), TermsScrollBar->maximum());
      FillTermsList();
      break;
    default:
      break;
  }
}

// A notch is 120 eighths of a degree and moves as many lines as the desktop sets; a wheel that
// turns in smaller parts moves once they add up to a line.
void Travoform::TermsWheel(const QWheelEvent& wheel) {
  if (!IsOpen()) return;
  wheelRest_ += wheel.angleDelta().y() * QApplication::wheelScrollLines();
  const int lines = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
  wheelRest_ -= lines * QWheelEvent::DefaultDeltasPerStep;
  const auto action = lines > 0 ? QAbstractSlider::SliderSingleStepSub  // away from the user: up
                                : QAbstractSlider::SliderSingleStepAdd;
  for (int i = 0; i < std::abs(lines); ++i) TermsScrollBar->triggerAction(action);
}

bool Travoform::TermsListKey(const QKeyEvent& key) {
  if (IsEnter(key)) {
    ShowHeading(ListTerm);
    return true;
  }
  if (!IsLetterKey(key)) return false;
  ListTerm = std::string(1, LetterOf(key));
  FillTermsList();
  SyncScrollBar();
  return true;
}

int Travoform::SelectedListRow() const {
  const int row = TermsListBox->currentRow();
  return row >= 0 && row < static_cast<int>(TermsPage.size()) ? row : -1;
}

void Travoform::SeekTerm() {
  std::string text;
  if (!prompter_.InputQuery("Seek term", "", text)) return;
  ListTerm = SeekKey(text);
  FillTermsList();
  SyncScrollBar();
}

// ---- The heading and its references ---------------------------------------------------------

bool Travoform::ShowHeading(const std::string& term) {
  if (!thesaurus_ || !thesaurus_->FindKey(term) || thesaurus_->NoData()) return false;
  HeadTerm = term;
  ShowReferences();
  return true;
}

void Travoform::ShowReferences() {
  if (!thesaurus_) return;
  RefList.clear();
  HeadTermEdit->setText(FromCp1252(ShownText(HeadTerm)));
  if (thesaurus_->FindKey(HeadTerm)) thesaurus_->ReadLinks(RefList);
  SizeRefRows();
  RefsDrawGrid->viewport()->update();
  // Setting the text the edit already shows (the term just typed) announces no change.
  HeadTermEditChange();
}

void Travoform::SizeRefRows() {
  const int rows = static_cast<int>(RefList.size());
  RefsDrawGrid->setRowCount(std::max(1, rows));
  if (RefsDrawGrid->currentRow() < 0) RefsDrawGrid->setCurrentCell(0, 0);
  const int textWidth =
      std::max(1, RefsDrawGrid->viewport()->width() - RefsDrawGrid->columnWidth(0) - 2);
  RefsDrawGrid->setColumnWidth(1, textWidth);
  if (rows == 0) RefsDrawGrid->setRowHeight(0, Scaled(*RefsDrawGrid, kBlankRowHeight));
  for (int i = 0; i < rows; ++i) {
    const QString text = FromCp1252(ShownText(RefList[static_cast<size_t>(i)].Text));
    RefsDrawGrid->setRowHeight(
        i, TRefsGridDelegate::WrappedHeight(RefsDrawGrid->font(), textWidth, text));
  }
}

int Travoform::CurrentRefRow() const {
  const int row = RefsDrawGrid->currentRow();
  return row >= 0 && row < static_cast<int>(RefList.size()) ? row : -1;
}

void Travoform::FollowReference() {
  const int row = CurrentRefRow();
  if (row < 0) return;
  const std::string target = ShortString(RefList[static_cast<size_t>(row)].Text);
  ShowHeading(target);
}

void Travoform::TermAsHeading() {
  ShowHeading(ListTerm);
  HeadTermEdit->setFocus();
}

void Travoform::ReferencesForTerm(bool focusGrid) {
  ShowHeading(ListTerm);
  if (focusGrid) RefsDrawGrid->setFocus();
}

TFocusSource Travoform::FocusSource() const {
  const QWidget* focused = focusWidget();
  if (focused == RefsDrawGrid) return TFocusSource::RefsGrid;
  if (focused == TermsListBox) return TFocusSource::TermsList;
  return TFocusSource::Other;
}

// ---- The heading edit ------------------------------------------------------------------------

void Travoform::HeadTermEditChange() {
  // Typing another term hides the heading's references.
  RefsDrawGrid->setVisible(GridVisibleFor(ToCp1252(HeadTermEdit->text()), HeadTerm));
}

void Travoform::HeadTermEditEnter() {
  // On a read-only thesaurus the text is only sought; a term to be added must be one it can hold.
  const QString typed = HeadTermEdit->text();
  const std::optional<std::string> text =
      IsWritable() ? StoredCp1252(typed, prompter_) : ToCp1252(typed);
  if (!text) return;  // refused: the edit keeps what was typed
  std::string term = ShortString(*text);
  FoldToAscii(term);
  ListTerm = term;
  if (IsWritable()) thesaurus_->AddTerm(ListTerm);
  FillTermsList();
  RefreshPreview();
  ShowReferences();
  HeadTermEdit->selectAll();
}

void Travoform::HeadTermEditExit() {
  const std::string typed = ShortString(UpperCase1252(ToCp1252(HeadTermEdit->text())));
  if (!ShowHeading(typed)) HeadTermEdit->setText(FromCp1252(ShownText(HeadTerm)));
}

bool Travoform::HeadTermEditKey(const QKeyEvent& key) {
  if (IsEnter(key)) {
    if (!(ToCp1252(HeadTermEdit->text()) > " ")) return false;
    HeadTermEditEnter();
    return true;
  }
  if (key.modifiers() == Qt::ControlModifier && key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) {
    SetCurrentLinktype(key.key() - Qt::Key_0);
    return true;
  }
  return false;
}

// ---- The linktype controls -------------------------------------------------------------------

void Travoform::LinktypeSpinEditChange() {
  const int linktype = CurrentLinktype();
  const std::string mnemonic =
      thesaurus_ ? thesaurus_->GetMnemonic(static_cast<int16_t>(linktype)) : std::string();
  LinktypeMnemEdit->setText(FromCp1252(mnemonic));
  LinktypeMnemEdit->setEnabled(linktype != 0 && IsWritable());
}

void Travoform::LinktypeMnemEditChange() {
  if (!IsWritable()) return;
  const auto linktype = static_cast<int16_t>(CurrentLinktype());
  const std::optional<std::string> mnemonic = StoredCp1252(LinktypeMnemEdit->text(), prompter_);
  if (!mnemonic) {
    // Refused: the edit shows again the mnemonic that stays stored.
    const QSignalBlocker quiet(LinktypeMnemEdit);
    LinktypeMnemEdit->setText(FromCp1252(thesaurus_->GetMnemonic(linktype)));
    return;
  }
  thesaurus_->SetMnemonic(linktype, ShortString(*mnemonic));
}

bool Travoform::LinktypeLetterKey(int key) {
  if (!thesaurus_) return true;
  const int linktype =
      LinktypeOfLetter(thesaurus_->Linktypes, static_cast<char>('A' + (key - Qt::Key_A)));
  if (linktype != 0) SetCurrentLinktype(linktype);
  return true;
}

// ---- Keys, focus and sizes of the controls ---------------------------------------------------

bool Travoform::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  Guarded([&] {
    const QEvent::Type type = event->type();
    const auto* key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (watched == TermsListBox) {
      if (key) consumed = TermsListKey(*key);
      if (type == QEvent::Resize) FillTermsList();
    } else if (watched == HeadTermEdit) {
      if (key) consumed = HeadTermEditKey(*key);
      if (type == QEvent::FocusOut) {
        // A popup or another window taking the focus for a while is not leaving the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
          HeadTermEditExit();
      }
    } else if (watched == LinktypeSpinEdit) {
      if (key && IsLetterKey(*key)) consumed = LinktypeLetterKey(key->key());
    } else if (watched == RefsDrawGrid) {
      if (key && IsEnter(*key)) {
        FollowReference();
        consumed = true;
      }
    } else if (watched == RefsDrawGrid->viewport() && type == QEvent::Resize) {
      SizeRefRows();
    }
    if (type == QEvent::Wheel &&
        (watched == TermsListBox->viewport() || watched == TermsScrollBar)) {
      TermsWheel(*static_cast<QWheelEvent*>(event));
      consumed = true;
    }
  })();
  return consumed || QMainWindow::eventFilter(watched, event);
}

}  // namespace ravo
