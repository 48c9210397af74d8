// Travoform: the main window's controls, state, opening, packing, Stay on top, remote commands.
#include "ui/Travoform.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "ui/DesignScale.h"
#include "ui/EditCommands.h"
#include "ui/EditLogic.h"
#include "ui/QtPrompter.h"
#include "ui/RavoApplication.h"
#include "ui/RefsGridDelegate.h"
#include "ui/TIDBNewForm.h"
#include "ui/TTheClipForm.h"
#include "ui/TermsBrowsing.h"
#include "ui/WidgetText.h"
#include "ui/graphics/GraphicCommands.h"
#include "ui/output/QtPrintSurface.h"
#include "ui/output/TThePreForm.h"

namespace ravo {

namespace {

constexpr int kDesignWidth = 437;
constexpr int kDesignHeight = 393;
constexpr int kTopPanelHeight = 25;
constexpr int kHeadTermEditWidth = 281;
constexpr int kScrollBarWidth = 16;
constexpr int kLinkPanelWidth = 17;
constexpr int kLinkButtonHeight = 25;
constexpr int kMnemonicColumnWidth = 40;
constexpr int kTextColumnWidth = 101;
constexpr int kTermsListWidth = 150;  // where the list starts; the grid has the rest
constexpr int kDefaultRowHeight = 16;

const char* const kOpenError = "Error in accessing thesaurus. It may be read only.";

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// Lays out `widgets` side by side in `owner`, without margins, each with its stretch factor.
void LayOutRow(QWidget* owner, int spacing,
               std::initializer_list<std::pair<QWidget*, int>> widgets) {
  // The layout becomes the owner's, and adding a widget makes it a child of `owner`. Controls
  // created without a parent get theirs this way.
  auto* layout = new QHBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (const auto& [widget, stretch] : widgets) layout->addWidget(widget, stretch);
}

// A splitter of two panes whose pane `growing` takes what the window gains or loses.
void SetUpSplitter(QSplitter* splitter, const char* name, int handleWidth,
                   std::pair<QWidget*, QWidget*> panes, int growing, const QList<int>& sizes) {
  splitter->setObjectName(QString::fromLatin1(name));
  splitter->setHandleWidth(handleWidth);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(panes.first);
  splitter->addWidget(panes.second);
  // `growing` must be 0 or 1, since 1 - growing names the other pane.
  splitter->setStretchFactor(growing, 1);
  splitter->setStretchFactor(1 - growing, 0);
  splitter->setSizes(sizes);
}

// Letters typed into the edit become capitals, as the code page has them.
void TypeInUpperCase(QLineEdit* edit) {
  // textEdited fires for the user's changes and not for setText, so the correction below does not
  // call this lambda again. It does fire textChanged, so handlers of that signal see the capitals
  // too.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = UpperCaseText(text);
    if (upper == text) return;
    // setText moves the cursor to the end, so the position is kept and put back; without this,
    // typing in the middle of a term would jump to its end.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

}  // namespace

// The panels and controls start without a parent and are adopted by the layouts and splitters in
// ArrangeControls. The menus and dialogs are in no layout, so the window is made their parent
// here.
Travoform::Travoform(TRavoWindows& windows, TQtPrompter& prompter, const TAncillaryLists& wordLists)
    : TopPanel(new QWidget),
      HeadTermEdit(new QLineEdit),
      LinktypeSpinEdit(new QSpinBox),
      LinktypeMnemEdit(new QLineEdit),
      Splitter2(new QSplitter(Qt::Vertical)),
      TermsScrollBar(new QScrollBar(Qt::Vertical)),
      TermsListBox(new QListWidget),
      Splitter1(new QSplitter(Qt::Horizontal)),
      LinkPanel(new QWidget),
      LinkButton(new QPushButton),
      RefsDrawGrid(new QTableWidget),
      TermsPopupMenu(new QMenu(this)),
      RefsPopupMenu(new QMenu(this)),
      OpenTheDialog(new QFileDialog(this)),
      NewTheDialog(new QFileDialog(this)),
      PrintDialog(new QPrintDialog(this)),
      windows_(windows),
      prompter_(prompter),
      wordLists_(wordLists) {
  setObjectName(QStringLiteral("ravoform"));
  ArrangeControls();
  BuildMainMenu();
  BuildPopupMenus();

  OpenTheDialog->setObjectName(QStringLiteral("OpenTheDialog"));
  OpenTheDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenTheDialog->setFileMode(QFileDialog::ExistingFile);
  OpenTheDialog->setDefaultSuffix(QStringLiteral("the"));
  OpenTheDialog->setNameFilter(QStringLiteral("Ravo files (*.the)"));
  NewTheDialog->setObjectName(QStringLiteral("NewTheDialog"));
  NewTheDialog->setAcceptMode(QFileDialog::AcceptSave);
  NewTheDialog->setFileMode(QFileDialog::AnyFile);
  NewTheDialog->setDefaultSuffix(QStringLiteral("the"));
  NewTheDialog->setNameFilter(QStringLiteral("Ravo thesauri (*.the)"));
  NewTheDialog->setWindowTitle(QStringLiteral("Ravo32 new thesaurus"));
  PrintDialog->setObjectName(QStringLiteral("PrintDialog"));
  PrintDialog->setOption(QAbstractPrintDialog::PrintToFile, true);

  ShowCaption();
  ApplyAvailability();

  // The file is complete between commands: each command is one unit of the thesaurus, whose
  // pending write ends with it.
  connect(&TRavoApplication::Instance(), &TRavoApplication::CommandStarted, this,
          Guarded([this] { BeginCommand(); }));
  connect(&TRavoApplication::Instance(), &TRavoApplication::CommandFinished, this,
          Guarded([this] { EndCommand(); }));
}

Travoform::~Travoform() {
  // Destroying the children below still delivers events, whose end must not reach the freed
  // thesaurus.
  disconnect(&TRavoApplication::Instance(), nullptr, this, nullptr);
}

void Travoform::ArrangeControls() {
  // The window gets its size first because the splitter sizes further down are worked out from
  // width() and height().
  resize(Scaled(*this, QSize(kDesignWidth, kDesignHeight)));

  TopPanel->setObjectName(QStringLiteral("TopPanel"));
  HeadTermEdit->setObjectName(QStringLiteral("HeadTermEdit"));
  HeadTermEdit->setFixedWidth(Scaled(*HeadTermEdit, kHeadTermEditWidth));
  HeadTermEdit->setFont(Bold(HeadTermEdit->font()));
  HeadTermEdit->setToolTip(QStringLiteral("Current heading term or term to add or seek"));
  TypeInUpperCase(HeadTermEdit);
  LinktypeSpinEdit->setObjectName(QStringLiteral("LinktypeSpinEdit"));
  LinktypeSpinEdit->setRange(0, 255);
  LinktypeSpinEdit->setValue(0);
  LinktypeSpinEdit->setToolTip(QStringLiteral("Number of current link"));
  LinktypeMnemEdit->setObjectName(QStringLiteral("LinktypeMnemEdit"));
  LinktypeMnemEdit->setToolTip(QStringLiteral("Current linktype mnemonic"));
  LayOutRow(TopPanel, 2, {{HeadTermEdit, 0}, {LinktypeSpinEdit, 0}, {LinktypeMnemEdit, 1}});

  LinkButton->setObjectName(QStringLiteral("LinkButton"));
  LinkButton->setText(QStringLiteral("&<--"));
  LinkButton->setFont(Bold(LinkButton->font()));
  // The button is as wide as its design size or its caption, whichever is larger, so the arrow is
  // not cut with a wide font. The panel around it takes the same width.
  const int linkWidth = std::max(Scaled(*LinkButton, kLinkPanelWidth), CaptionWidth(*LinkButton));
  LinkButton->setFixedSize(linkWidth, Scaled(*LinkButton, kLinkButtonHeight));
  LinkButton->setToolTip(QStringLiteral("Make link"));
  LinkPanel->setObjectName(QStringLiteral("LinkPanel"));
  LinkPanel->setFixedWidth(linkWidth);
  auto* linkLayout = new QVBoxLayout(LinkPanel);
  linkLayout->setContentsMargins(0, 0, 0, 0);
  linkLayout->addWidget(LinkButton);
  linkLayout->addStretch();

  RefsDrawGrid->setObjectName(QStringLiteral("RefsDrawGrid"));
  RefsDrawGrid->setColumnCount(2);
  RefsDrawGrid->setRowCount(1);
  RefsDrawGrid->horizontalHeader()->hide();
  RefsDrawGrid->verticalHeader()->hide();
  // The minimum is lowered first so that the header's own minimum cannot hold the rows higher than
  // the height set next.
  RefsDrawGrid->verticalHeader()->setMinimumSectionSize(1);
  RefsDrawGrid->verticalHeader()->setDefaultSectionSize(Scaled(*RefsDrawGrid, kDefaultRowHeight));
  RefsDrawGrid->setColumnWidth(0, Scaled(*RefsDrawGrid, kMnemonicColumnWidth));
  RefsDrawGrid->setColumnWidth(1, Scaled(*RefsDrawGrid, kTextColumnWidth));
  RefsDrawGrid->setShowGrid(true);
  RefsDrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  RefsDrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  RefsDrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RefsDrawGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RefsDrawGrid->setToolTip(QStringLiteral("References and notes for heading term"));
  // The grid holds no text of its own: the delegate asks for it while painting and reads RefList
  // directly. Code that changes RefList must therefore also set the row count and repaint. A row
  // without a reference, such as the one kept for an empty list, gets nullopt.
  RefsDrawGrid->setItemDelegate(new TRefsGridDelegate(
      [this](int row, int column) -> std::optional<std::string> {
        if (!thesaurus_ || row < 0 || row >= static_cast<int>(RefList.size())) return std::nullopt;
        return RefCellText(*thesaurus_, RefList[static_cast<size_t>(row)], column);
      },
      RefsDrawGrid));

  TermsListBox->setObjectName(QStringLiteral("TermsListBox"));
  TermsListBox->setToolTip(QStringLiteral("Terms in thesaurus"));
  TermsListBox->setUniformItemSizes(true);
  // The list's own scroll bars are off because it holds only one page of terms; TermsScrollBar
  // stands for a position in the whole alphabet.
  TermsListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TermsListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TermsScrollBar->setObjectName(QStringLiteral("TermsScrollBar"));
  TermsScrollBar->setRange(kTermsScrollMin, kTermsScrollMax);
  TermsScrollBar->setFixedWidth(Scaled(*TermsScrollBar, kScrollBarWidth));
  TermsScrollBar->setToolTip(QStringLiteral("Terms in thesaurus"));

  // From the right edge: the scroll bar, the terms list, the splitter, the link panel; the grid
  // fills what is left, at least the width of its two design columns.
  auto* refsSide = new QWidget;
  LayOutRow(refsSide, 0, {{RefsDrawGrid, 1}, {LinkPanel, 0}});
  const int termsWidth = Scaled(*this, kTermsListWidth);
  // The left side takes what the list and scroll bar leave, but never less than its two columns, 4
  // spare design pixels and the link panel: 40 + 101 + 4 = 145 design pixels plus the panel.
  const int refsWidth =
      std::max(Scaled(*this, kMnemonicColumnWidth + kTextColumnWidth + 4) + linkWidth,
               width() - termsWidth - TermsScrollBar->width() - Splitter1->handleWidth());
  SetUpSplitter(Splitter1, "Splitter1", 1, {refsSide, TermsListBox}, 0, {refsWidth, termsWidth});
  auto* browsing = new QWidget;
  LayOutRow(browsing, 0, {{Splitter1, 1}, {TermsScrollBar, 0}});
  const int topHeight = Scaled(*this, kTopPanelHeight);
  SetUpSplitter(Splitter2, "Splitter2", 3, {TopPanel, browsing}, 1,
                {topHeight, height() - topHeight});
  // The window takes ownership of Splitter2, and through it of all the panels and controls placed
  // above.
  setCentralWidget(Splitter2);

  // The grid and the list are watched together with their viewports, because a scroll area
  // receives keys itself while the mouse events go to its viewport.
  for (QObject* watched :
       {static_cast<QObject*>(HeadTermEdit), static_cast<QObject*>(LinktypeSpinEdit),
        static_cast<QObject*>(TermsListBox), static_cast<QObject*>(RefsDrawGrid),
        static_cast<QObject*>(RefsDrawGrid->viewport()),
        static_cast<QObject*>(TermsListBox->viewport()), static_cast<QObject*>(TermsScrollBar)})
    watched->installEventFilter(this);

  // Queued: a List click may rebuild the list, which must not happen inside the list's own
  // handling of the click or key.
  connect(TermsListBox, &QListWidget::currentRowChanged, this, Guarded([this] { ListClick(); }),
          Qt::QueuedConnection);
  connect(TermsListBox, &QListWidget::itemDoubleClicked, this,
          Guarded([this] { ShowHeading(ListTerm); }));
  // The signal carries the kind of action, which the inner lambda captures because a guarded call
  // takes no arguments. Qt sends it before the bar's value follows the slider, so a handler can
  // still change the slider's position.
  connect(TermsScrollBar, &QScrollBar::actionTriggered, this,
          [this](int action) { Guarded([this, action] { TermsScrollBarAction(action); })(); });
  // textChanged also reports text set by the program, so HeadTermEditChange runs for each new
  // heading and not only for typing.
  connect(HeadTermEdit, &QLineEdit::textChanged, this, Guarded([this] { HeadTermEditChange(); }));
  connect(LinktypeSpinEdit, &QSpinBox::valueChanged, this,
          Guarded([this] { LinktypeSpinEditChange(); }));
  connect(LinktypeMnemEdit, &QLineEdit::textChanged, this,
          Guarded([this] { LinktypeMnemEditChange(); }));
  connect(RefsDrawGrid, &QTableWidget::cellDoubleClicked, this,
          Guarded([this] { FollowReference(); }));

  TermsListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TermsListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The list takes the focus before its menu opens, so it is the focused control when exec
    // starts the menu.
    TermsListBox->setFocus(Qt::OtherFocusReason);
    TermsPopupMenu->exec(TermsListBox->mapToGlobal(at));
  });
  RefsDrawGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RefsDrawGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    RefsDrawGrid->setFocus(Qt::OtherFocusReason);
    RefsPopupMenu->exec(RefsDrawGrid->viewport()->mapToGlobal(at));
  });
}

int Travoform::CurrentLinktype() const {
  return LinktypeSpinEdit->value();
}

void Travoform::SetCurrentLinktype(int linktype) {
  // The spin box limits the value to 0 to 255 and emits valueChanged only when it differs from the
  // present one. A caller that needs the handler to run for an unchanged value has to call it
  // directly, as OpenThesaurus does.
  LinktypeSpinEdit->setValue(linktype);
}

void Travoform::SetMnemonicText(const std::string& mnemonic) {
  // This emits textChanged when the text differs, so LinktypeMnemEditChange runs as if the user
  // had typed the mnemonic.
  LinktypeMnemEdit->setText(FromCp1252(mnemonic));
}

// ---- Opening and closing ------------------------------------------------------------------

void Travoform::OpenThesaurus(const std::string& path) {
  // The base name is worked out before closing: `path` is a reference and could belong to the
  // thesaurus that CloseThesaurus frees.
  const std::string base = ThesaurusBaseName(path);
  // The old thesaurus is closed before the new one is opened, so reopening the same file does not
  // collide with the window's own use of it. If the opening fails, no thesaurus is open
  // afterwards.
  CloseThesaurus();
  try {
    // When the constructor throws, the assignment does not happen and thesaurus_ stays null, which
    // the test below relies on.
    thesaurus_ = std::make_unique<TThesaur>(base, prompter_, wordLists_);
  } catch (const std::exception&) {
    prompter_.Message(TMsgKind::Error, "", kOpenError, TMsgButtons::OK);
  }
  // Both outcomes pass through here, so after a failure the caption and the commands show that
  // nothing is open.
  ShowCaption();
  ApplyAvailability();
  if (!thesaurus_) return;
  if (thesaurus_->InUse()) {
    // Shown as the file system names it; what the code page lacks becomes "?".
    const std::string file = ToCp1252(QFile::decodeName(thesaurus_->FileName().c_str()));
    prompter_.Message(TMsgKind::Warning, "",
                      file + " is in use by another program and was opened read-only",
                      TMsgButtons::OK);
  }

  // The page header's title is text; what the code page lacks in the path becomes "?".
  printOptions_.Name = ToCp1252(QFile::decodeName(base.c_str()));
  LinktypeSpinEdit->setValue(0);
  LinktypeSpinEditChange();  // also when the value already was 0
  // The list starts at "A" and the old heading is dropped before the page is filled. Only then is
  // there a first term to become the heading; an empty thesaurus leaves the heading empty.
  ListTerm = "A";
  HeadTerm.clear();
  FillTermsList();
  HeadTerm = TermsPage.empty() ? std::string() : TermsPage.front();
  // The preview and the references are refreshed only after HeadTerm has its new value.
  RefreshPreview();
  ShowReferences();
}

void Travoform::CloseThesaurus() {
  // The thesaurus goes first, so whatever the clearing below sets off already finds thesaurus_
  // null, and the grid's delegate gives no text from here on.
  thesaurus_.reset();
  // The undo steps belong to the closed thesaurus and must not be applied to the next one.
  undo_.Clear();
  // Nothing of the freed thesaurus stays on show.
  TermsPage.clear();
  RefList.clear();
  HeadTerm.clear();
  ListTerm.clear();
  {
    // Clearing the list would report a change of current row. That connection is queued, so
    // ListClick would run later, perhaps on the thesaurus opened next.
    const QSignalBlocker quiet(TermsListBox);
    TermsListBox->clear();
  }
  // The edits are not silenced: clearing text that was there runs their change handlers at once,
  // so those handlers must cope with no open thesaurus.
  HeadTermEdit->clear();
  LinktypeMnemEdit->clear();
  RefsDrawGrid->setRowCount(1);
  // The delegate supplies the texts, so the table does not notice that they are gone. When the row
  // count already was 1, only this call removes the old text from the screen.
  RefsDrawGrid->viewport()->update();
  ShowCaption();
  ApplyAvailability();
}

void Travoform::ShowCaption() {
  QString caption = QStringLiteral("Ravo32");
  if (thesaurus_) {
    // A path is a file-system name, not thesaurus text.
    caption += QStringLiteral(" - ") + QFile::decodeName(thesaurus_->FileName().c_str());
    if (thesaurus_->ReadOnly()) caption += QStringLiteral(" [read-only]");
  }
  setWindowTitle(caption);
}

void Travoform::RefreshPreview() {
  // A hidden preview is not regenerated, so it is up to the code that shows it to bring it up to
  // date.
  if (windows_.ThePreForm && windows_.ThePreForm->isVisible())
    windows_.ThePreForm->GenerateDisplay();
}

QPrinter& Travoform::Printer() {
  // The printer is made at first use and kept, so later calls get the same object with the
  // settings made on it.
  if (!printer_) printer_ = MakeThesaurusPrinter();
  return *printer_;
}

bool Travoform::LinkTerms(int16_t linktype, const std::string& fromTerm,
                          const std::string& toTerm) {
  // Without a thesaurus the result is false and nothing is asked or linked; the order of the
  // operands also guards the dereference.
  return thesaurus_ && LinkTermsChecked(*thesaurus_, prompter_, linktype, fromTerm, toTerm);
}

void Travoform::Pack1Click() {
  if (!thesaurus_) {
    prompter_.Message(TMsgKind::Error, "", "No thesaurus to pack", TMsgButtons::OK);
    return;
  }
  // This has to be a copy, as CloseThesaurus frees the object that holds the name, and the path is
  // needed three times after that.
  const std::string path = thesaurus_->FileName();
  CloseThesaurus();  // ends the pending write and closes the file
  try {
    // Without the form nothing is packed, and the file is simply closed and opened again.
    if (windows_.IDBNewForm) windows_.IDBNewForm->Pack(path);
  } catch (...) {
    OpenThesaurus(path);  // a write error ends the pack; the old file, or ~.bak, stays in place
    // The file is open again before the error goes on, so the window is not left empty, and the
    // caller still learns that the pack failed.
    throw;
  }
  // Opening starts the browsing afresh, so after a pack the list is back at "A" and the undo steps
  // are gone.
  OpenThesaurus(path);
}

void Travoform::StayOnTop() {
  QAction* item = Item("Stayontop1");
  // The state is read before the flag changes, so a window that was hidden stays hidden.
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, item->isChecked());
  if (wasVisible) show();  // changing the flags hides the window
}

// ---- Remote commands -----------------------------------------------------------------------

void Travoform::HandleMessage(unsigned message) {
  // Messages and commands have separate tables but share one set of actions. The open state goes
  // into the lookup, so the choice of action can depend on it.
  RunRemoteAction(MessageAction(message, IsOpen()));
}

void Travoform::HandleCommand(unsigned identifier) {
  RunRemoteAction(CommandAction(identifier, IsOpen()));
}

void Travoform::RunRemoteAction(TRemoteAction action) {
  switch (action) {
    case TRemoteAction::PasteAll:
      if (windows_.TheClipForm) windows_.TheClipForm->PasteAll();
      return;
    case TRemoteAction::EmptyClipboard:
      QApplication::clipboard()->setText(QString());
      return;
    case TRemoteAction::EnrichWeightedStems:
    case TRemoteAction::ClipboardReferences:
    case TRemoteAction::Standardize:
    case TRemoteAction::SuggestTerms:
      // The check is repeated although the lookup was told the open state, because thesaurus_ is
      // dereferenced on the next line.
      if (!IsOpen()) return;
      // The four analyses share this call, which tells them apart by `action`. The results are
      // kept in analysis_, so ExplosionChanged has to follow the run.
      RunClipboardAnalysis(action, *thesaurus_, analysis_, prompter_);
      ExplosionChanged();
      return;
    case TRemoteAction::GraphicsTerm:
      GraphicOfTerm(*this);
      return;
    // Each action is named and there is no default, so a compiler can warn when a new one is added
    // without a case here.
    case TRemoteAction::None:
      return;
  }
}

}  // namespace ravo
