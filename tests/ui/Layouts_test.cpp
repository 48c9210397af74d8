// Tests that every window and dialog shows its texts whole, at the desktop's font and at 1.5 times
// it, and that a resizable window gives what it gains to its lists and grids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/TAncForm.h"
#include "ui/TIDBForm.h"
#include "ui/TIDBNewForm.h"
#include "ui/TTheAboutForm.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheIncForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/TTheProForm.h"
#include "ui/TTheSplForm.h"
#include "ui/TTheTermForm.h"
#include "ui/TTheTraForm.h"
#include "ui/TermsBrowsing.h"
#include "ui/Tthelinform.h"
#include "ui/WidgetText.h"
#include "ui/analysis/TMisspeltWordDialog.h"
#include "ui/output/TTheOptForm.h"
#include "ui/output/TTheRepForm.h"
#include "ui/output/TTheXMLForm.h"

namespace ravo {
namespace {

// The text a control shows: "&" marks a mnemonic where the control takes one.
QString Shown(const QString& text, bool mnemonic) {
  if (!mnemonic) return text;
  QString shown;
  for (int i = 0; i < text.size(); ++i) {
    // Skips the marker and keeps the character after it: "&Open" gives "Open" and "&&" gives "&".
    // A single "&" at the very end has nothing to mark and is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// What a push button's style puts around its text.
QSize ButtonMargins(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  // initFrom() copies only the state common to all widgets, so the default-button flag, for which
  // a style may reserve a wider frame, has to be added by hand.
  if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
  // With contents of size 0 x 0, the result is what the style itself adds.
  return button.style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), &button);
}

// What a combo box's style puts around the text of its current item.
int ComboMargin(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  // As with the button, initFrom() knows nothing of this property, yet an editable combo box may
  // be given other margins.
  option.editable = combo.isEditable();
  return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, 0), &combo).width();
}

// The common wording for a control that is too small, for example "needs 80x20, has 75x20", width
// before height.
QString NeedsHas(QSize needed, QSize has) {
  return QStringLiteral("needs %1x%2, has %3x%4")
      .arg(needed.width())
      .arg(needed.height())
      .arg(has.width())
      .arg(has.height());
}

// A text for a grid cell that draws its own: nothing when the cell is blank.
using TCellText = std::function<std::optional<QString>(int row, int column)>;

// Collects every fault of `window` as one line each, naming the control.
class TFitWalker {
 public:
  // The whole walk happens here, so Faults() is complete as soon as the object exists. The window
  // must already be shown and laid out, since the checks read actual sizes and visibility.
  // `ownerDrawn` may be empty when no grid draws its own cells.
  TFitWalker(QWidget& window, TCellText ownerDrawn) : ownerDrawn_(std::move(ownerDrawn)) {
    Walk(window);
  }
  const QStringList& Faults() const { return faults_; }

 private:
  void Fault(const QWidget& widget, const QString& what) {
    // The three strings are passed in one arg() call, which fills all placeholders in a single
    // pass; a percent sign within `what` is therefore not mistaken for a placeholder.
    faults_.append(
        QStringLiteral("%1 (%2): %3")
            .arg(widget.objectName(), QString::fromLatin1(widget.metaObject()->className()), what));
  }

  // Checks the widget itself, then its children, depth first. The tests by type are independent of
  // each other, so a widget goes through every check that matches its class, and finding a fault
  // does not stop the walk.
  void Walk(QWidget& widget) {
    // Controls that need more room than they have.
    if (auto* label = qobject_cast<QLabel*>(&widget)) CheckLabel(*label);
    if (auto* button = qobject_cast<QPushButton*>(&widget)) CheckPushButton(*button);
    if (qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget))
      CheckAtLeastHint(widget, true);
    // The edit inside a spin box is left out because the spin box is measured as a whole.
    if (qobject_cast<QLineEdit*>(&widget) && !qobject_cast<QAbstractSpinBox*>(widget.parent()))
      CheckAtLeastHint(widget, false);
    if (qobject_cast<QAbstractSpinBox*>(&widget)) CheckAtLeastHint(widget, true);
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) CheckCombo(*combo);
    if (auto* list = qobject_cast<QListWidget*>(&widget)) CheckList(*list);
    if (auto* grid = qobject_cast<QTableWidget*>(&widget)) CheckGrid(*grid);
    // Only direct children are asked for, because the recursion reaches the deeper ones; a full
    // search would report their faults several times.
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The dialogs are children of the main window, but windows in their own right, and are
      // walked separately. isVisibleTo() leaves out controls hidden within this parent.
      if (child->isWindow() || !child->isVisibleTo(&widget)) continue;
      if (!widget.rect().contains(child->geometry()))
        Fault(*child, QStringLiteral("reaches outside its parent %1").arg(widget.objectName()));
      Walk(*child);
    }
  }

  void CheckLabel(const QLabel& label) {
    if (label.text().isEmpty()) return;
    // A label treats "&" as a mnemonic only when it has a buddy; otherwise the character is shown
    // and takes up room.
    const QString text = Shown(label.text(), label.buddy() != nullptr);
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    const int flags = label.wordWrap() ? Qt::TextWordWrap : 0;
    // With word wrap the text is broken at the room's width, so a text that is too long shows up
    // as too much height. Without it the lines keep their length and the width is what overflows.
    QRect needed = QFontMetrics(label.font()).boundingRect(room, flags, text);
    if (!label.wordWrap()) {
      // The bounding rectangle may be narrower than the width TextWidth() gives, so the larger of
      // the two counts, taken over the separate lines.
      for (const QString& line : text.split(QLatin1Char('\n')))
        needed.setWidth(std::max(needed.width(), TextWidth(label.font(), line)));
    }
    if (needed.width() > room.width() || needed.height() > room.height())
      Fault(label, QStringLiteral("\"%1\" %2").arg(text, NeedsHas(needed.size(), room.size())));
  }

  void CheckPushButton(const QPushButton& button) {
    const QString text = Shown(button.text(), true);
    const QSize margins = ButtonMargins(button);
    // Text and frame are added up: a text 40 wide in a style that adds 20 needs a button at least
    // 60 wide.
    const QSize needed(TextWidth(button.font(), text) + margins.width(),
                       QFontMetrics(button.font()).height() + margins.height());
    if (needed.width() > button.width() || needed.height() > button.height())
      Fault(button, QStringLiteral("\"%1\" %2").arg(text, NeedsHas(needed, button.size())));
  }

  // Check boxes, radio buttons and spin boxes measure their own text (the longest number of a
  // spin box's range); an edit needs the height of its line.
  void CheckAtLeastHint(const QWidget& widget, bool width) {
    const QSize hint = widget.minimumSizeHint();
    // `width` is false for line edits: their text can scroll sideways, so only the height is
    // binding.
    if ((width && widget.width() < hint.width()) || widget.height() < hint.height())
      Fault(widget, NeedsHas(hint, widget.size()));
  }

  void CheckCombo(const QComboBox& combo) {
    // Every item is measured, not just the current one, since any of them may be chosen and then
    // has to fit the closed box.
    for (int i = 0; i < combo.count(); ++i) {
      const int needed = TextWidth(combo.font(), combo.itemText(i)) + ComboMargin(combo);
      if (needed > combo.width())
        Fault(combo, QStringLiteral("item \"%1\" needs %2, has %3")
                         .arg(combo.itemText(i))
                         .arg(needed)
                         .arg(combo.width()));
    }
  }

  // Every item shows whole: within the view and as wide and high as its text.
  void CheckList(const QListWidget& list) {
    const QRect view = list.viewport()->rect();
    const int lineHeight = QFontMetrics(list.font()).height();
    for (int i = 0; i < list.count(); ++i) {
      const QString text = list.item(i)->text();
      // visualItemRect() is in viewport coordinates, so it can be compared with `view` directly.
      const QRect place = list.visualItemRect(list.item(i));
      const int needed = TextWidth(list.font(), text) + ItemTextMargin(list);
      // The right edge is not tested here; the comparison of `needed` with the narrower of item
      // and view covers it. An item that could be reached only by scrolling counts as a fault.
      const bool inView = place.left() >= view.left() && place.top() >= view.top() &&
                          place.bottom() <= view.bottom();
      if (!inView || needed > std::min(place.width(), view.width()) || lineHeight > place.height())
        Fault(list, QStringLiteral("item %1 \"%2\" needs %3x%4, shows %5x%6 at %7,%8 of %9x%10")
                        .arg(i)
                        .arg(text)
                        .arg(needed)
                        .arg(lineHeight)
                        .arg(place.width())
                        .arg(place.height())
                        .arg(place.x())
                        .arg(place.y())
                        .arg(view.width())
                        .arg(view.height()));
    }
  }

  void CheckGrid(const QTableWidget& grid) {
    const QFontMetrics metrics(grid.font());
    const int margin = ItemTextMargin(grid);
    // A header that is not shown cannot cut anything. isVisible() is true only while the window is
    // on screen, so the header check depends on the window having been shown.
    if (grid.horizontalHeader()->isVisible()) {
      for (int column = 0; column < grid.columnCount(); ++column) {
        const QTableWidgetItem* header = grid.horizontalHeaderItem(column);
        if (header && TextWidth(grid.font(), header->text()) + margin > grid.columnWidth(column))
          Fault(grid, QStringLiteral("header \"%1\" is cut").arg(header->text()));
      }
    }
    for (int row = 0; row < grid.rowCount(); ++row) {
      for (int column = 0; column < grid.columnCount(); ++column) {
        // The owner-drawn text comes first; where there is none, the cell's own item is used, and
        // a cell with neither is skipped.
        std::optional<QString> text = ownerDrawn_ ? ownerDrawn_(row, column) : std::nullopt;
        if (!text && grid.item(row, column)) text = grid.item(row, column)->text();
        if (!text || text->isEmpty()) continue;
        const int width = grid.columnWidth(column) - margin;
        // A word-wrapping grid breaks at blanks: each word must fit, and the rows it takes.
        int widest = 0;
        // In a wrapping grid "NATURAL PHILOSOPHY" needs a column only as wide as its longer word,
        // but a row two lines high if both words do not fit side by side. Without wrapping the
        // whole text counts as one word.
        const QStringList words = grid.wordWrap()
                                      ? text->split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                      : QStringList{*text};
        for (const QString& word : words) widest = std::max(widest, TextWidth(grid.font(), word));
        // The rectangle's height of 1 is no limit: boundingRect() returns the height the wrapped
        // text takes at this column width.
        const int height =
            grid.wordWrap()
                ? metrics.boundingRect(QRect(0, 0, width, 1), Qt::TextWordWrap, *text).height()
                : metrics.height();
        if (widest > width || height > grid.rowHeight(row))
          Fault(grid, QStringLiteral("cell %1,%2 \"%3\" needs %4x%5, has %6x%7")
                          .arg(row)
                          .arg(column)
                          .arg(*text)
                          .arg(widest)
                          .arg(height)
                          .arg(width)
                          .arg(grid.rowHeight(row)));
      }
    }
  }

  TCellText ownerDrawn_;
  QStringList faults_;
};

// The references grid draws its cells from the main window's references.
TCellText ReferenceCells(const Travoform& main) {
  // The function holds a reference to `main` and reads its references at each call, so it reflects
  // the heading shown at that time and must not outlive the window.
  return [&main](int row, int column) -> std::optional<QString> {
    // The grid can have more rows than there are references; the surplus ones are blank.
    if (row >= static_cast<int>(main.RefList.size())) return std::nullopt;
    return FromCp1252(
        RefCellText(*main.Thesaurus(), main.RefList[static_cast<size_t>(row)], column));
  };
}

// Every window of the program, created as the start-up creates them, on a thesaurus with terms,
// references, linktypes, incompatible pairs and transformation rules to show; the application
// font is `GetParam()` times the desktop's while they exist.
class LayoutsTest : public TWindowTest, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    // The scaled font starts from the saved desktop font, so 9 points become 13.5 in the larger
    // run. It is set before any window is constructed, so that each is built with it.
    QFont font = desktopFont_;
    font.setPointSizeF(font.pointSizeF() * GetParam());
    QApplication::setFont(font);

    MakeSample([](TThesaur& th) {
      const struct {
        int16_t linktype, reciprocal;
        const char *mnemonic, *reciprocalMnemonic;
      } linktypes[] = {{1, 2, "BT", "NT"}, {3, 3, "RT", "RT"}, {5, 6, "USE", "UF"}};
      // Each entry describes a linktype and its reciprocal in one go. RT is its own reciprocal, so
      // its mnemonic is simply set twice to the same text.
      for (const auto& l : linktypes) {
        th.SetReciprocal(l.linktype, l.reciprocal);
        th.SetMnemonic(l.linktype, l.mnemonic);
        th.SetMnemonic(l.reciprocal, l.reciprocalMnemonic);
      }
      for (const char* term : {"PHYSICS", "SCIENCE", "ELECTROMAGNETISM", "THERMODYNAMICS",
                               "INTERDISCIPLINARITY", "NATURAL PHILOSOPHY"})
        th.AddTerm(term);
      // The five links all start from PHYSICS, so that showing this heading fills the references
      // grid with several linktypes and with long terms.
      th.SetLink(1, "PHYSICS", "SCIENCE");
      th.SetLink(2, "PHYSICS", "ELECTROMAGNETISM");
      th.SetLink(2, "PHYSICS", "THERMODYNAMICS");
      th.SetLink(3, "PHYSICS", "INTERDISCIPLINARITY");
      th.SetLink(6, "PHYSICS", "NATURAL PHILOSOPHY");
      th.AddIncompatible(1, 3);
      th.AddIncompatible(2, 255);
      th.TransformRules = {{1, 1, 2, 3}, {3, 5, 6, 255}};
      // The rules, like the report format below, are saved with the sample, because the windows
      // work on the thesaurus opened later from the file and not on this object.
      th.SaveTransformRules();
      th.FormatName = "NARROWER AND RELATED TERMS";
      for (const int16_t linktype : {2, 3, 255}) th.Followed.Add(linktype);
      th.Excluders.Add(5);
      th.SaveReportFormat();
    });

    main_ = std::make_unique<Travoform>(windows_, prompter_, lists_);
    windows_.ravoform = main_.get();
    Travoform& main = *main_;
    // The dialogs get the main window as parent, which owns and deletes them; the pointers kept
    // here are for access only.
    ancForm_ = new TAncForm(lists_, &main);
    linForm_ = new Tthelinform(main, &main);
    clipForm_ = new TTheClipForm(main, &main);
    termForm_ = new TTheTermForm(&main);
    aboutForm_ = new TTheAboutForm(prompter_, &main, SamplePath());
    ltpForm_ = new TTheLtpForm(main, &main);
    incForm_ = new TTheIncForm(main, &main);
    traForm_ = new TTheTraForm(main, &main);
    optForm_ = new TTheOptForm(main, &main);
    repForm_ = new TTheRepForm(main, &main);
    xmlForm_ = new TTheXMLForm(main, &main);
    proForm_ = new TTheProForm(&main);
    idbForm_ = new TIDBForm(&main);
    idbNewForm_ = new TIDBNewForm(prompter_, &main);
    misspeltDialog_ = new TMisspeltWordDialog(prompter_, &main);
    // The splash window has no parent, so the fixture owns it itself.
    splash_ = std::make_unique<TTheSplForm>();
    windows_.TheClipForm = clipForm_;
    windows_.TheTermForm = termForm_;

    // Data is loaded once all windows exist. The format name must be the one saved above, and the
    // heading must be PHYSICS, the term that has the links.
    main.OpenThesaurus(SamplePath());
    main.Thesaurus()->LoadReportFormat("NARROWER AND RELATED TERMS");
    main.SetCurrentLinktype(1);
    main.ShowHeading("PHYSICS");
    for (const char* term : {"ELECTROMAGNETISM", "NATURAL PHILOSOPHY"}) clipForm_->ClipTerm(term);
    idbForm_->PathnameEdit->setText(QString::fromStdString(SamplePath()));
  }

  // The windows go before the font is restored, so none of them has to adapt to the change, and
  // the base class cleans up last. Restoring the font matters for the next test, whose fixture
  // reads it as the desktop's.
  void TearDown() override {
    splash_.reset();
    main_.reset();  // and with it the other windows, its children
    QApplication::setFont(desktopFont_);
    TWindowTest::TearDown();
  }

  // One window to check, with what the two tests need to know about it; `name` identifies it in
  // failure messages.
  struct TWindowCase {
    const char* name;
    QWidget* window;
    TCellText ownerDrawn;
    // The lists and grids that take what a resizable window gains; none for a fixed one.
    std::vector<QWidget*> growing;
  };

  // Valid only after SetUp, as it hands out the pointers made there. Widgets listed together in
  // `growing` must sit side by side: each is expected to gain the full height, while the gained
  // width is shared among them.
  std::vector<TWindowCase> Windows() {
    Travoform& main = *main_;
    return {
        {"ravoform", &main, ReferenceCells(main), {main.RefsDrawGrid, main.TermsListBox}},
        {"AncForm", ancForm_, {}, {ancForm_->StopMemo, ancForm_->SuffMemo}},
        {"thelinform", linForm_, {}, {}},
        {"TheClipForm", clipForm_, {}, {clipForm_->ClipListBox}},
        {"TheTermForm", termForm_, {}, {}},
        {"TheAboutForm", aboutForm_, {}, {}},
        {"TheLtpForm", ltpForm_, {}, {ltpForm_->ArrowStyleListBox}},
        {"TheIncForm", incForm_, {}, {incForm_->DrawGrid1}},
        {"TheTraForm", traForm_, {}, {traForm_->DrawGrid1}},
        {"TheOptForm", optForm_, {}, {}},
        {"TheRepForm", repForm_, {}, {}},
        {"TheXMLForm", xmlForm_, {}, {xmlForm_->RulesMemo}},
        {"TheProForm", proForm_, {}, {}},
        {"IDBForm", idbForm_, {}, {idbForm_->OutputRichEdit}},
        {"IDBNewForm", idbNewForm_, {}, {idbNewForm_->OutputRichEdit}},
        {"MisspeltWordDialog", misspeltDialog_, {}, {misspeltDialog_->SuggestionsList}},
        {"TheSplForm", splash_.get(), {}, {}},
    };
  }

  static void Show(QWidget& window) {
    window.show();
    // Lets the pending show and layout events run, so that the sizes read afterwards are the final
    // ones.
    QApplication::processEvents();
  }

  // Taken when the fixture is constructed, before SetUp changes the application's font.
  const QFont desktopFont_ = QApplication::font();
  TQtPrompter& prompter_ = TRavoApplication::Instance().Prompter();
  TRavoWindows windows_;
  std::unique_ptr<Travoform> main_;
  TAncForm* ancForm_ = nullptr;
  Tthelinform* linForm_ = nullptr;
  TTheClipForm* clipForm_ = nullptr;
  TTheTermForm* termForm_ = nullptr;
  TTheAboutForm* aboutForm_ = nullptr;
  TTheLtpForm* ltpForm_ = nullptr;
  TTheIncForm* incForm_ = nullptr;
  TTheTraForm* traForm_ = nullptr;
  TTheOptForm* optForm_ = nullptr;
  TTheRepForm* repForm_ = nullptr;
  TTheXMLForm* xmlForm_ = nullptr;
  TTheProForm* proForm_ = nullptr;
  TIDBForm* idbForm_ = nullptr;
  TIDBNewForm* idbNewForm_ = nullptr;
  TMisspeltWordDialog* misspeltDialog_ = nullptr;
  std::unique_ptr<TTheSplForm> splash_;
};

TEST_P(LayoutsTest, EveryTextFitsItsControl) {
  for (TWindowCase& c : Windows()) {
    Show(*c.window);
    const TFitWalker walker(*c.window, c.ownerDrawn);
    // Each fault becomes a failure of its own and the loop goes on, so one run lists everything
    // that does not fit in all windows.
    for (const QString& fault : walker.Faults()) {
      ADD_FAILURE() << c.name << ": " << fault.toStdString();
    }
    // A caption the window cannot show is cut by the title bar.
    if (c.window != main_.get() && c.window != splash_.get()) {
      EXPECT_LE(TextWidth(c.window->font(), c.window->windowTitle()), c.window->width()) << c.name;
    }
    c.window->hide();
  }
}

TEST_P(LayoutsTest, AResizableWindowGivesWhatItGainsToItsListsAndGrids) {
  constexpr int kMore = 120;
  for (TWindowCase& c : Windows()) {
    if (c.growing.empty()) continue;
    const std::string name = c.name;
    Show(*c.window);
    std::vector<QSize> before;
    // The sizes are taken after the window is shown, when its layout has settled; earlier ones
    // would mix the first layout into the gain.
    for (const QWidget* w : c.growing) before.push_back(w->size());
    c.window->resize(c.window->size() + QSize(kMore, kMore));
    QApplication::processEvents();
    int widthGained = 0;
    for (size_t i = 0; i < c.growing.size(); ++i) {
      // Widths are summed because neighbours share the gain: two lists that grow by 60 each give
      // 120, and so does a single one that takes it all. Heights are compared one by one, since
      // each list must take the full 120.
      widthGained += c.growing[i]->width() - before[i].width();
      EXPECT_EQ(c.growing[i]->height() - before[i].height(), kMore)
          << name << " " << c.growing[i]->objectName().toStdString();
    }
    // A sum below kMore means that some of the new width went to controls or gaps outside the
    // listed widgets.
    EXPECT_EQ(widthGained, kMore) << name;
    c.window->hide();
  }
}

// Runs both tests twice, once at each font scale.
INSTANTIATE_TEST_SUITE_P(Fonts, LayoutsTest, ::testing::Values(1.0, 1.5),
                         [](const ::testing::TestParamInfo<double>& font) {
                           // Test names may hold only letters, digits and underscores, so the
                           // factor 1.5 is spelled out.
                           return font.param == 1.0 ? std::string("DesktopFont")
                                                    : std::string("OneAndAHalfTimes");
                         });

}  // namespace
}  // namespace ravo
