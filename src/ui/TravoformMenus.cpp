// Travoform's main and pop-up menus, and the availability of every command and control.
#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <utility>

#include "analysis/ThresholdPrompts.h"
#include "ui/EditCommands.h"
#include "ui/FileCommands.h"
#include "ui/RavoApplication.h"
#include "ui/TAncForm.h"
#include "ui/TTheAboutForm.h"
#include "ui/TTheChkForm.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheIncForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/TTheTraForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/analysis/TTheExpForm.h"
#include "ui/analysis/TTheSpeForm.h"
#include "ui/graphics/GraphicCommands.h"
#include "ui/output/ExportCommands.h"
#include "ui/output/ImportCommands.h"
#include "ui/output/TTheAscForm.h"
#include "ui/output/TTheOptForm.h"
#include "ui/output/TThePreForm.h"
#include "ui/output/TTheRepForm.h"
#include "ui/output/TTheSkoForm.h"
#include "ui/output/TTheTxtForm.h"
#include "ui/output/TTheXMLForm.h"
#include "ui/output/ThesaurusPrinting.h"

namespace ravo {

namespace {

QKeySequence Shift(Qt::Key key) {
  return QKeySequence(Qt::SHIFT | key);
}
QKeySequence Ctrl(Qt::Key key) {
  return QKeySequence(Qt::CTRL | key);
}

}  // namespace

// Creates the action as a child of `menu` and enters it in items_, the table from which
// ApplyAvailability enables and disables it. An empty `shortcut` leaves the item without one. The
// returned action lets the caller go on configuring it, as the checkable items do.
QAction* Travoform::AddItem(QMenu* menu, const char* name, const char* caption,
                            const QKeySequence& shortcut, TAvailability level,
                            std::function<void()> command) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  // An item without a command is stored as Later whatever `level` says, so Meets keeps it
  // disabled: A::Open with no command ends up as Later. The test must come before `command` is
  // moved from further down.
  items_.push_back({action, command ? level : TAvailability::Later});
  if (!command) return action;
  // Qt runs the slots of a signal in the order they were connected, so the caption is noted before
  // the command starts, and EndCommand finds it when it files the unit for Undo. The text is read
  // at the trigger and not captured here because an item's caption can change, as that of Edit >
  // Undo does.
  connect(action, &QAction::triggered, this,
          [this, action] { commandText_ = ToCp1252(action->text()); });
  connect(action, &QAction::triggered, this, Guarded(std::move(command)));
  return action;
}

// A submenu is enabled through its menuAction, so that action gets the object name and the entry
// in items_. Disabling it closes off the whole submenu, hence `level` must not be stricter than
// what its least demanding item needs.
QMenu* Travoform::AddSubmenu(QMenu* menu, const char* name, const char* caption,
                             TAvailability level) {
  QMenu* submenu = menu->addMenu(QString::fromLatin1(caption));
  submenu->menuAction()->setObjectName(QString::fromLatin1(name));
  items_.push_back({submenu->menuAction(), level});
  return submenu;
}

// Searches all descendants of the window by object name and returns null when none matches.
// Callers here use the result unchecked, so a name passed in must be spelled exactly as in its
// AddItem call and belong to one action only.
QAction* Travoform::Item(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

// Fills the menu bar and, with it, items_ and undoItem_, so it has to run before ApplyAvailability
// or ShowUndoItem, and only once, since each call appends to items_. The commands read the
// pointers in windows_ when they are triggered, not now, so a window may be created after the
// menus. Where a command tests its pointer, a null window makes the item do nothing.
void Travoform::BuildMainMenu() {
  using A = TAvailability;
  const QKeySequence none;
  QMenuBar* bar = menuBar();

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  // Menus added straight to the bar bypass AddSubmenu, so their actions are entered in items_ by
  // hand. File is Always because New and Open must be reachable while no thesaurus is open.
  items_.push_back({file->menuAction(), A::Always});
  AddItem(file, "NewFile", "&New", none, A::Always, [this] { NewCommand(*this); });
  AddItem(file, "OpenFile", "&Open", none, A::Always, [this] { OpenCommand(*this); });
  AddItem(file, "Exporttermsandlinks1", "&Export terms and links", Ctrl(Qt::Key_E), A::Open,
          [this] {
            if (windows_.TheAscForm) windows_.TheAscForm->ExportAscii();
          });
  AddItem(file, "Importtermsandlinks1", "&Import terms and links", none, A::Writable, [this] {
    if (windows_.TheAscForm) windows_.TheAscForm->ImportAscii();
  });
  QMenu* convert = AddSubmenu(file, "Convertfrom1", "Convert from", A::Writable);
  AddItem(convert, "Tabbedtextformat1", "Tabbed text format...", none, A::Writable,
          [this] { TabbedTextCommand(*this); });
  AddItem(convert, "TGMtextformat1", "TGM text format...", none, A::Writable, [this] {
    if (windows_.TheTxtForm) windows_.TheTxtForm->Execute();
  });
  AddItem(convert, "SKOSconvert1", "SKOS...", none, A::Writable,
          [this] { SkosConvertCommand(*this); });
  AddItem(file, "Createtemplate1", "Create &template", Ctrl(Qt::Key_T), A::Open,
          [this] { CreateTemplateCommand(*this); });
  AddItem(file, "Loadoptions1", "Load settings...", none, A::Writable,
          [this] { LoadSettingsCommand(*this); });
  AddItem(file, "Pack1", "Pack", none, A::Writable, [this] { Pack1Click(); });
  AddItem(file, "SaveAs1", "Save &As...", none, A::Open, [this] { SaveAsCommand(*this); });
  AddItem(file, "ExporttoXML1", "Export to XML...", none, A::Open, [this] {
    if (windows_.TheXMLForm) windows_.TheXMLForm->Execute();
  });
  AddItem(file, "ExporttoJavaScript1", "Export to JavaScript...", none, A::Open,
          [this] { JavaScriptCommand(*this); });
  QMenu* exports = AddSubmenu(file, "Export1", "Export", A::Open);
  AddItem(exports, "SKOSexport1", "SKOS...", none, A::Open, [this] {
    if (windows_.TheSkoForm) windows_.TheSkoForm->Execute();
  });
  file->addSeparator();
  AddItem(file, "Printoptions1", "Print options", none, A::Open, [this] {
    if (windows_.TheOptForm) windows_.TheOptForm->exec();
  });
  AddItem(file, "RTFPreview", "&RTF preview", none, A::Open, [this] {
    if (windows_.ThePreForm) windows_.ThePreForm->ShowDisplay();
  });
  AddItem(file, "Summary1", "Summary", none, A::Open, [this] {
    if (windows_.ThePreForm) windows_.ThePreForm->ShowSummary();
  });
  AddItem(file, "HTML1", "&HTML", none, A::Open, [this] { OpenHtmlInBrowser(*this); });
  AddItem(file, "Print", "&Print...", none, A::Open, [this] { PrintCommand(*this); });

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  // The menu itself needs only an open thesaurus, although many of its items need a writable one:
  // on a read-only file Copy term and Clip must still be reachable.
  items_.push_back({edit->menuAction(), A::Open});
  // The action is kept in a member because ShowUndoItem rewrites its caption and narrows its
  // state. The Writable level given here is not the whole condition, as the undo list must also
  // hold something.
  undoItem_ =
      AddItem(edit, "Undo1", "&Undo", Ctrl(Qt::Key_Z), A::Writable, [this] { Undo1Click(); });
  edit->addSeparator();
  AddItem(edit, "Copyterm1", "Copy term", Ctrl(Qt::Key_F), A::Open,
          [this] { CopyTermCommand(*this); });
  AddItem(edit, "Delete1", "&Delete", QKeySequence(Qt::Key_Delete), A::Writable,
          [this] { DeleteCommand(*this); });
  AddItem(edit, "Addreferencenote1", "Add reference/&note", Shift(Qt::Key_F3), A::Writable,
          [this] { AddReferenceNoteCommand(*this); });
  AddItem(edit, "Clip1", "&Clip", Shift(Qt::Key_F4), A::Open, [this] { ClipCommand(*this); });
  AddItem(edit, "Addterms1", "&Add term(s)", Shift(Qt::Key_F5), A::Writable,
          [this] { AddTermsCommand(*this); });
  AddItem(edit, "Link1", "&Link", Shift(Qt::Key_F6), A::Writable, [this] { LinkCommand(*this); });
  AddItem(edit, "Explodeclipboard1", "&Explode clipboard", Shift(Qt::Key_F7), A::Open, [this] {
    // The thesaurus is dereferenced without a test and relies on the Open level, since a disabled
    // action cannot be triggered. Without a clipboard window an empty list is exploded.
    analysis_.Explosion.ExplodeClipboard(*thesaurus_, windows_.TheClipForm
                                                          ? windows_.TheClipForm->Items()
                                                          : std::vector<std::string>{});
    // The window is refreshed before it is brought forward, so it comes up with the new result.
    ExplosionChanged();
    ShowExplosionWindow();
  });
  AddItem(edit, "Modifyreferencenote1", "&Modify reference/note", Shift(Qt::Key_F8), A::Writable,
          [this] { ModifyReferenceNoteCommand(*this); });
  AddItem(edit, "Duplicatereferences1", "Duplicate &references", none, A::Writable,
          [this] { DuplicateReferencesCommand(*this); });
  AddItem(edit, "Modifyheading", "Modify &heading", none, A::Writable,
          [this] { ModifyHeadingCommand(*this); });
  edit->addSeparator();
  QMenu* windowsClipboard = AddSubmenu(edit, "Windowsclipboard1", "&Windows clipboard", A::Open);
  // Makes the command for one analysis. The inner lambda outlives this function inside the
  // action's connection, so it must hold `action` and the window pointer by value; a reference to
  // the parameter would dangle. Unlike Explode clipboard, these commands refresh the explosion
  // window without bringing it forward.
  const auto onClipboard = [this](TRemoteAction action) {
    return [this, action] {
      RunClipboardAnalysis(action, *thesaurus_, analysis_, prompter_);
      ExplosionChanged();
    };
  };
  AddItem(windowsClipboard, "References1", "&References", none, A::Open,
          onClipboard(TRemoteAction::ClipboardReferences));
  AddItem(windowsClipboard, "Enrichweightedstems1", "&Enrich weighted stems", none, A::Open,
          onClipboard(TRemoteAction::EnrichWeightedStems));
  AddItem(windowsClipboard, "Standardize1", "&Standardize", none, A::Open,
          onClipboard(TRemoteAction::Standardize));
  AddItem(windowsClipboard, "Suggestterms1", "Suggest terms", none, A::Open,
          onClipboard(TRemoteAction::SuggestTerms));

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  items_.push_back({view->menuAction(), A::Open});
  AddItem(view, "Termasheading1", "Term as &heading", QKeySequence(Qt::Key_F2), A::Open,
          [this] { TermAsHeading(); });
  AddItem(view, "ViewClipboard", "&Clipboard", QKeySequence(Qt::Key_F4), A::Open, [this] {
    if (!windows_.TheClipForm) return;
    windows_.TheClipForm->show();
    windows_.TheClipForm->raise();
  });
  AddItem(view, "Terms1", "&Terms", QKeySequence(Qt::Key_F5), A::Open,
          [this] { TermsListBox->setFocus(); });
  // Passing true moves the focus on to the references grid. The same item in the terms list's
  // pop-up menu passes false and leaves the focus where it is.
  AddItem(view, "Referencesforterm1", "&References for term", QKeySequence(Qt::Key_F6), A::Open,
          [this] { ReferencesForTerm(true); });
  AddItem(view, "Explosion1", "&Explosion", QKeySequence(Qt::Key_F7), A::Open,
          [this] { ShowExplosionWindow(); });
  AddItem(view, "Linktype1", "&Linktype", QKeySequence(Qt::Key_F9), A::Open,
          [this] { LinktypeSpinEdit->setFocus(); });
  view->addSeparator();
  AddItem(view, "Seekterm", "&Seek term", none, A::Open, [this] { SeekTerm(); });

  QMenu* graphics = bar->addMenu(QStringLiteral("&Graphics"));
  items_.push_back({graphics->menuAction(), A::Open});
  AddItem(graphics, "Term1", "&Term", Ctrl(Qt::Key_F6), A::Open, [this] { GraphicOfTerm(*this); });
  AddItem(graphics, "Explosion2", "&Explosion", Ctrl(Qt::Key_F7), A::Open,
          [this] { GraphicOfExplosion(*this); });

  QMenu* other = bar->addMenu(QStringLiteral("&Other"));
  items_.push_back({other->menuAction(), A::Open});
  AddItem(other, "Explosionthreshold1", "Explosion t&hreshold", Ctrl(Qt::Key_H), A::Open, [this] {
    // The reference points into analysis_, so the answer takes effect for the whole program run
    // and stays when another thesaurus is opened. Nothing goes to the file here, which is why Open
    // is enough.
    int& threshold = analysis_.Explosion.ExplosionThreshold;
    threshold = PromptThreshold(prompter_, kExplosionThresholdCaption, threshold);
  });
  AddItem(other, "Standardizationthreshold1", "&Standardization threshold", Ctrl(Qt::Key_S),
          A::Open, [this] {
            int& threshold = analysis_.StandardizationThreshold;
            threshold = PromptThreshold(prompter_, kStandardizationThresholdCaption, threshold);
          });
  // The check mark has already turned when the command runs.
  AddItem(other, "Standardizepluralsseparately1", "Standardize plurals separately", none, A::Open,
          [this] {
            if (!IsOpen()) return;
            // Stored as the number 1 or 0, and ApplyAvailability sets the check mark only for
            // exactly 1, so the two places must agree on the values.
            thesaurus_->PluralsSeparately =
                Item("Standardizepluralsseparately1")->isChecked() ? 1 : 0;
            // On a read-only thesaurus the choice still holds in memory, but only until that
            // thesaurus is closed.
            if (!thesaurus_->ReadOnly()) thesaurus_->SaveKeywordSettings();
          })
      ->setCheckable(true);
  other->addSeparator();
  AddItem(other, "Definelinktype1", "Define &linktype", Ctrl(Qt::Key_L), A::Open, [this] {
    if (windows_.TheLtpForm) windows_.TheLtpForm->DefineLinktype();
  });
  AddItem(other, "Keywordlinktype1", "&Keyword linktype", Ctrl(Qt::Key_K), A::Open, [this] {
    if (windows_.TheLtpForm) windows_.TheLtpForm->KeywordLinktype();
  });
  AddItem(other, "Incompatiblelinktypes1", "I&ncompatible linktypes", Ctrl(Qt::Key_N), A::Open,
          [this] {
            if (windows_.TheIncForm) windows_.TheIncForm->exec();
          });
  // Applying the transformation needs a writable thesaurus, while the dialog of the next item can
  // also be opened on a read-only one.
  AddItem(other, "Transform1", "Transform structure", none, A::Writable, [this] {
    if (windows_.TheTraForm) windows_.TheTraForm->Apply();
  });
  AddItem(other, "Structuretransformations1", "Structure transformations", none, A::Open, [this] {
    if (windows_.TheTraForm) windows_.TheTraForm->exec();
  });
  AddItem(other, "Reportformat1", "&Report format", Ctrl(Qt::Key_R), A::Open, [this] {
    if (windows_.TheRepForm) windows_.TheRepForm->exec();
  });
  other->addSeparator();
  AddItem(other, "Graphicoptions1", "&Graphic options", none, A::Open,
          [this] { ShowGraphicOptions(*this); });
  AddItem(other, "Ancillarylists", "&Ancillary lists", none, A::Open, [this] {
    if (windows_.AncForm) windows_.AncForm->exec();
  });
  other->addSeparator();
  QMenu* spellcheck = AddSubmenu(other, "Spellcheck1", "Spellcheck", A::Writable);
  AddItem(spellcheck, "SpellCheckHeadings", "&Headings", none, A::Writable, [this] {
    if (windows_.TheSpeForm) windows_.TheSpeForm->SpellCheckHeadingsClick();
  });
  AddItem(spellcheck, "SpellCheckNotes", "&Notes", none, A::Writable, [this] {
    if (windows_.TheSpeForm) windows_.TheSpeForm->SpellCheckNotesClick();
  });
  AddItem(other, "Checkconsistency1", "Check &consistency", none, A::Open, [this] {
    if (windows_.TheChkForm) windows_.TheChkForm->Check();
  });
  other->addSeparator();
  AddItem(other, "Stayontop1", "Stay on top", none, A::Open, [this] {
    StayOnTop();
  })->setCheckable(true);

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  items_.push_back({help->menuAction(), A::Always});
  AddItem(help, "Help1", "&Help", none, A::Always, [this] { HelpCommand(*this); });
  help->addSeparator();
  AddItem(help, "About1", "&About", none, A::Always, [this] {
    if (windows_.TheAboutForm) windows_.TheAboutForm->exec();
  });
}

// Repeats commands of the main menu for the grid and the terms list. Each copy has an object name
// of its own, such as Delete1, Delete2 and Delete3, so that Item stays unambiguous, and its own
// entry in items_, so that all copies are enabled and disabled together.
void Travoform::BuildPopupMenus() {
  using A = TAvailability;
  const QKeySequence none;
  const QKeySequence del(Qt::Key_Delete);

  RefsPopupMenu->setObjectName(QStringLiteral("RefsPopupMenu"));
  AddItem(RefsPopupMenu, "Copyterm2", "Copy term", Ctrl(Qt::Key_F), A::Open,
          [this] { CopyTermCommand(*this); });
  AddItem(RefsPopupMenu, "Delete2", "&Delete", del, A::Writable, [this] { DeleteCommand(*this); });
  AddItem(RefsPopupMenu, "Addreferencenote2", "Add reference/&note", Shift(Qt::Key_F3), A::Writable,
          [this] { AddReferenceNoteCommand(*this); });
  AddItem(RefsPopupMenu, "Clip2", "&Clip", Shift(Qt::Key_F4), A::Open,
          [this] { ClipCommand(*this); });
  AddItem(RefsPopupMenu, "Modifyreferencenote2", "&Modify reference/note", Shift(Qt::Key_F8),
          A::Writable, [this] { ModifyReferenceNoteCommand(*this); });
  // The same step as Enter in the grid, which eventFilter answers itself. FollowReference does
  // nothing when the current row has no entry in RefList, as with the single blank row of a
  // heading without references.
  AddItem(RefsPopupMenu, "Followreference1", "Follow reference", QKeySequence(Qt::Key_Return),
          A::Open, [this] { FollowReference(); });

  TermsPopupMenu->setObjectName(QStringLiteral("TermsPopupMenu"));
  AddItem(TermsPopupMenu, "Copyterm3", "Copy term", Ctrl(Qt::Key_F), A::Open,
          [this] { CopyTermCommand(*this); });
  AddItem(TermsPopupMenu, "Delete3", "&Delete", del, A::Writable, [this] { DeleteCommand(*this); });
  AddItem(TermsPopupMenu, "Clip3", "&Clip", Shift(Qt::Key_F4), A::Open,
          [this] { ClipCommand(*this); });
  AddItem(TermsPopupMenu, "Addterms2", "&Add term(s)", Shift(Qt::Key_F5), A::Writable,
          [this] { AddTermsCommand(*this); });
  AddItem(TermsPopupMenu, "ermasheading1", "Term as &heading", QKeySequence(Qt::Key_F2), A::Open,
          [this] { TermAsHeading(); });
  AddItem(TermsPopupMenu, "Referencesforterm2", "&References for term", QKeySequence(Qt::Key_F6),
          A::Open, [this] { ReferencesForTerm(false); });
  AddItem(TermsPopupMenu, "Seekterm1", "&Seek term", none, A::Open, [this] { SeekTerm(); });

  // The button has no QAction from AddItem, so it does by hand what AddItem arranges: it names the
  // command for Undo and runs it through Guarded. Its own caption "&<--" would say nothing in the
  // Undo item.
  connect(LinkButton, &QPushButton::clicked, this, Guarded([this] {
            commandText_ = "Link";
            LinkCommand(*this);
          }));
}

// Redraws the contents only; a hidden window stays hidden. Code that changes the explosion result
// has to call this, or the window goes on showing the old one.
void Travoform::ExplosionChanged() {
  if (windows_.TheExpForm) windows_.TheExpForm->Refresh();
}

// Showing makes a hidden window visible, raising puts an already visible one above the others, and
// activating gives it the keyboard. It does not refresh the contents; that is left to
// ExplosionChanged.
void Travoform::ShowExplosionWindow() {
  if (!windows_.TheExpForm) return;
  windows_.TheExpForm->show();
  windows_.TheExpForm->raise();
  windows_.TheExpForm->activateWindow();
}

// The levels build on each other: with a thesaurus open read-only, Always and Open are met and
// Writable is not; with none open, only Always is. Later is never met.
bool Travoform::Meets(TAvailability level) const {
  switch (level) {
    case TAvailability::Always:
      return true;
    case TAvailability::Open:
      return IsOpen();
    case TAvailability::Writable:
      return IsWritable();
    case TAvailability::Later:
      return false;
  }
  // Reached only by a value outside the enumerators; such an item stays disabled.
  return false;
}

// Must run after thesaurus_ is set, replaced or freed, because the items do not follow the state
// by themselves and several commands dereference thesaurus_ trusting that they are disabled
// without one.
void Travoform::ApplyAvailability() {
  for (const TMenuItem& item : items_) item.Action->setEnabled(Meets(item.Level));
  // Setting the mark from code emits toggled but not triggered, so the command behind the item
  // does not run and nothing is saved. With no thesaurus open the mark is cleared, and the short
  // circuit avoids the null pointer.
  Item("Standardizepluralsseparately1")->setChecked(IsOpen() && thesaurus_->PluralsSeparately == 1);
  // The casts are needed because a braced list in a range-for must have a single element type;
  // TopPanel is already a QWidget*.
  for (QWidget* control :
       {TopPanel, static_cast<QWidget*>(LinktypeSpinEdit), static_cast<QWidget*>(TermsListBox),
        static_cast<QWidget*>(TermsScrollBar), static_cast<QWidget*>(RefsDrawGrid)})
    control->setEnabled(IsOpen());
  LinkPanel->setEnabled(IsWritable());
  // The same condition as in LinktypeSpinEditChange, to be kept in step with it: the mnemonic of
  // linktype 0 cannot be edited.
  LinktypeMnemEdit->setEnabled(CurrentLinktype() != 0 && IsWritable());
  // Has to come after the loop, which enabled Undo by its Writable level alone; this call disables
  // it again when there is nothing to undo.
  ShowUndoItem();
}

// ---- Units and Undo -------------------------------------------------------------------------

void Travoform::BeginCommand() {
  // Clears what the previous command left, so a unit that no menu item or button names is not
  // filed under an old caption.
  commandText_.clear();
  undoing_ = false;
  if (IsWritable()) thesaurus_->BeginUnit();
}

// The command may have closed the thesaurus, and then there is no unit to end. BeginCommand resets
// undoing_ for the next command, so leaving early does not carry it over.
void Travoform::EndCommand() {
  if (!thesaurus_) return;
  // The unit is ended even when its image will be dropped, as it is after an Undo.
  TBeforeImage image = thesaurus_->EndUnit();
  // Push receives the image of each such unit; there is no test here of whether the command
  // changed anything.
  if (!undoing_ && IsWritable()) undo_.Push(commandText_, std::move(image));
  undoing_ = false;
  ShowUndoItem();
}

// Called wherever the undo list or the thesaurus state may have changed. The leading "&" makes the
// caption's first letter the access key, so a caption "Undo" is set as "&Undo".
void Travoform::ShowUndoItem() {
  // Also while a box is being taken down, when looking the item up among the children could
  // meet a half-destroyed one.
  undoItem_->setText(QStringLiteral("&") + FromCp1252(undo_.Caption()));
  undoItem_->setEnabled(IsWritable() && !undo_.Empty());
}

// The settings, the terms list and the heading's references are read back, as after a command.
void Travoform::Undo1Click() {
  // Tested again here because the method is public and can be called without going through the
  // menu item.
  if (!IsWritable() || undo_.Empty()) return;
  // Undoing writes to the thesaurus inside a unit of its own. Without this flag EndCommand would
  // push that unit as the newest command, and a second Undo would bring the undone change back
  // instead of going one step further.
  undoing_ = true;
  undo_.UndoLast(*thesaurus_);
  // The settings held in memory still date from before the undo. They must be read back before the
  // mnemonic is shown below, as that is taken from the thesaurus object.
  thesaurus_->ReadSettings();
  {
    // The mnemonic shown is the file's again; showing it must not store it anew.
    const QSignalBlocker quiet(LinktypeMnemEdit);
    LinktypeSpinEditChange();
  }
  // If the undo removed the current term, FillTermsList settles on another term of the new page or
  // clears ListTerm. ShowReferences likewise copes with a heading that is gone: its lookup fails
  // and the grid is left without references.
  FillTermsList();
  ShowReferences();
  RefreshPreview();
  ShowUndoItem();
}

}  // namespace ravo
