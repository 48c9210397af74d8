// The graphic options dialog and the graphic display window, driven through the main window's
// Graphics and Other menus: defaults, the direction grid, the drawing, keys, mouse and Refresh.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/RemoteMessages.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"
#include "ui/graphics/TGraDisForm.h"
#include "ui/graphics/TGraOptForm.h"

namespace ravo {
namespace {

// Each test works on real windows wired together as the program does it: main_ receives the menu
// commands, options_ holds the settings and display_ shows the graph. A test normally opens the
// sample, sets up a TDialogScript for the window to come, triggers a menu action, and checks the
// main window once the display has closed.
class GraphicWindows : public TWindowTest {
 protected:
  // The base set-up comes first, as the sample is built on it. main_ was constructed with windows_
  // while its pointers were still unset, so they have to be filled in here, before a test triggers
  // a command that opens one of the windows.
  void SetUp() override {
    TWindowTest::SetUp();
    // NT passes 80 of a weight down (arrow style 5); BT, its reciprocal, back up. The tree
    // T1 -> T2, T3; T2 -> T4 ranks T1, T2, T3, T4 as nodes 1 to 4.
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetWeight(1, 80);
      thesaurus.SetWeight(2, 80);
      thesaurus.SetArrowStyle(2, 5);
      for (const char* term : {"T1", "T2", "T3", "T4"}) thesaurus.AddTerm(term);
      thesaurus.SetLink(2, "T1", "T2");
      thesaurus.SetLink(2, "T1", "T3");
      thesaurus.SetLink(2, "T2", "T4");
    });
    windows_.ravoform = &main_;
    windows_.GraOptForm = &options_;
    windows_.GraDisForm = &display_;
    prompter_.SetProgressWindow(&progress_);
  }
  // Leaves T1 as the heading, the term from which the graph commands start.
  void Open() {
    main_.OpenThesaurus(SamplePath());
    main_.ShowHeading("T1");
  }
  // `name` must be the object name of an action below main_, since the result is used unchecked.
  // For a command that opens a modal window the call returns only after that window has closed, so
  // the script that closes it must be set up beforehand.
  void Trigger(const char* name) {
    main_.findChild<QAction*>(QString::fromLatin1(name))->trigger();
  }
  // Presses a key in the display, which must be active for its menu shortcuts.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    display_.activateWindow();
    // A failed ASSERT leaves only this helper, not the test that called it: the key is then not
    // sent and the test goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&display_));
    QTest::keyClick(&display_, static_cast<Qt::Key>(key), modifiers);
  }
  const TGraph& Graph() { return display_.Graph(); }
  // The colour of the drawing area's pixel at graph point (x, y).
  QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

  // The order of these members matters: main_ is constructed from the three above it, and display_
  // from main_ and the settings inside options_. Destruction runs the other way, so display_ goes
  // before what it was built on.
  TRavoWindows windows_;
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TGraOptForm options_;
  TGraDisForm display_{main_, options_.Options()};
};

TEST_F(GraphicWindows, TheOptionsStartAtTheirDefaultsAndEveryControlTakesEffectAtOnce) {
  EXPECT_EQ(options_.windowTitle(), "Graphic options");
  EXPECT_TRUE(options_.ExtentItems[1]->isChecked());
  EXPECT_EQ(options_.ExtentItems[1]->text(), "Se&lective");
  EXPECT_EQ(options_.NodesSpinEdit->value(), 20);
  EXPECT_EQ(options_.NodesSpinEdit->maximum(), 100);
  // The dialog has not been shown, so isVisible() would be false for every control; isHidden()
  // tells whether this label itself was hidden.
  EXPECT_TRUE(options_.NodesLabel->isHidden());
  EXPECT_TRUE(options_.StyleItems[4]->isChecked());
  EXPECT_EQ(options_.StyleItems[4]->text(), "&Watanabe");
  EXPECT_EQ(options_.WidthSpinEdit->value(), 12);
  EXPECT_EQ(options_.HeightSpinEdit->value(), 2);
  EXPECT_EQ(options_.WidthSpinEdit->maximum(), 255);
  EXPECT_FALSE(options_.OmitCheckBox->isChecked());
  EXPECT_EQ(options_.DrawGrid1->toolTip(), "Click to change");
  EXPECT_EQ(options_.DrawGrid1->size(), QSize(256, 128));

  // A reference to the dialog's own settings, so the checks below read what the controls wrote,
  // without the dialog being shown or accepted.
  TGraphOptions& settings = options_.Options();
  options_.ExtentItems[0]->setChecked(true);
  options_.StyleItems[1]->setChecked(true);
  options_.InitialsCheckBox->setChecked(true);
  // Switched on and off again while the initials stay on: the flags must end as kCompactInitials
  // alone, so clearing one box may not disturb the other's flag.
  options_.SpeedwritingCheckBox->setChecked(true);
  options_.SpeedwritingCheckBox->setChecked(false);
  options_.NodesSpinEdit->setValue(7);
  options_.HeightSpinEdit->setValue(3);
  EXPECT_EQ(settings.Extent, TGraphExtent::Full);
  EXPECT_EQ(settings.GraphStyle, TGraphStyle::Ring);
  EXPECT_EQ(settings.CompactionFlags, kCompactInitials);
  EXPECT_EQ(settings.NodeCount, 7);
  EXPECT_EQ(settings.BoxHeight, 3);
}

TEST_F(GraphicWindows, AClickOnTheDirectionGridSetsTheStyleAndItsReverseArrow) {
  options_.show();
  // 20 pixels right of the centre of the "– – –>" cell, then on "<–––>".
  QTest::mouseClick(options_.DrawGrid1, Qt::LeftButton, {}, QPoint(96 + 20, 32));
  // The cells are 64 pixels square, so x = 224 is the centre of column 3 and y = 32 that of the
  // upper row. The click lies (10, 8) from that centre.
  QTest::mouseClick(options_.DrawGrid1, Qt::LeftButton, {}, QPoint(224 + 10, 32 + 8));
  const auto& preference = options_.Options().DirectionPreference;
  // The stored direction is half the click's offset from the cell's centre: (20, 0) gives {10, 0},
  // and its partner in entry 3 gets the mirrored {-10, 0}. The second click's (10, 8) gives {5, 4}
  // in entry 6.
  EXPECT_EQ((std::pair{preference[2].dx, preference[2].dy}), (std::pair<int16_t, int16_t>{10, 0}));
  EXPECT_EQ((std::pair{preference[3].dx, preference[3].dy}), (std::pair<int16_t, int16_t>{-10, 0}));
  EXPECT_EQ((std::pair{preference[6].dx, preference[6].dy}), (std::pair<int16_t, int16_t>{5, 4}));
  // The double-headed arrow has no mirrored partner: entry 7 holds {0, 0}, not {-5, -4}.
  EXPECT_EQ((std::pair{preference[7].dx, preference[7].dy}), (std::pair<int16_t, int16_t>{0, 0}));
  // The "<– – –" cell's line now points left from its centre (96, 96), 20 pixels long.
  const QImage grid = options_.DrawGrid1->grab().toImage();
  // Both samples lie 16 pixels from the centre, within the line's length of 20: x = 80 on the left
  // must be dark, x = 112 on the right must still be background.
  EXPECT_LT(qGray(grid.pixel(80, 96)), 128);
  EXPECT_GT(qGray(grid.pixel(112, 96)), 128);
  options_.hide();
}

TEST_F(GraphicWindows, OtherGraphicOptionsShowsTheDialogModallyAndEscapeClosesIt) {
  Open();
  TDialogScript script(options_);
  // The step runs while the dialog is open inside Trigger, so it has to close the dialog itself;
  // otherwise Trigger would not return.
  script.Then([&] {
    EXPECT_TRUE(options_.isModal());
    QTest::keyClick(&options_, Qt::Key_Escape);
  });
  Trigger("Graphicoptions1");
  EXPECT_FALSE(options_.isVisible());
}

TEST_F(GraphicWindows, TheDisplayDrawsTheCurrentBoxBlueAndTheRestBlack) {
  Open();
  TDialogScript script(display_);
  script.Then([&] {
    EXPECT_EQ(display_.windowTitle(), "Graphic display");
    EXPECT_TRUE(display_.isModal());
    EXPECT_EQ(display_.size(), QSize(544, 375));
    ASSERT_EQ(Graph().NodeCount, 4);
    EXPECT_EQ(Graph().CurrentNode, 1);
    const QImage image = display_.DrawArea->grab().toImage();
    // A box's outline is drawn half a character's width inside the node's left edge, so the
    // samples below are taken at X + half.
    const int half = Graph().CharWidth / 2;
    // The left outline of each box at mid-height (nodes 1 to 3 have solid pens).
    for (int i = 1; i <= 3; ++i) {
      const GraphNode& node = Graph().Node(i);
      EXPECT_EQ(Pixel(image, node.X + half, node.Y + node.H / 2), i == 1 ? 0x0000FFu : 0u)
          << "node " << i;
    }
    // Its text is blue too; nothing else is.
    bool blueText = false;
    const GraphNode& first = Graph().Node(1);
    // The scan starts one pixel past the left outline and stops short of the other edges, so that
    // a blue pixel found here belongs to the text and not to the frame.
    for (int x = first.X + half + 1; x < first.X + first.W - 1; ++x)
      for (int y = first.Y + 1; y < first.Y + first.H - 1; ++y)
        blueText = blueText || Pixel(image, x, y) == 0x0000FF;
    EXPECT_TRUE(blueText);
    const GraphNode& second = Graph().Node(2);
    int bluish = 0;
    // Smoothed text may have slightly tinted edges, so a pixel counts as blue only when its blue
    // exceeds its red by more than 64: red 100 with blue 150 passes, red 0 with blue 255 is
    // counted.
    for (int x = second.X + half + 1; x < second.X + second.W - 1; ++x)
      for (int y = second.Y + 1; y < second.Y + second.H - 1; ++y)
        bluish += qBlue(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 64 ? 1 : 0;
    EXPECT_EQ(bluish, 0);
    EXPECT_EQ(display_.BottomRightLabel->text().toStdString(), Graph().StatusText);
    display_.accept();
  });
  Trigger("Term1");
}

TEST_F(GraphicWindows, TheShortcutsRunTheirCommandsAndClosingMakesTheCurrentTermTheHeading) {
  Open();
  TDialogScript script(display_);
  script.Then([&] {
    // Both helpers return the size by value and look the node up anew at each call, so w and h
    // keep the original size while later calls see the changed one.
    const auto width = [&](int i) { return Graph().Node(i).W; };
    const auto height = [&](int i) { return Graph().Node(i).H; };
    const int w = width(2);
    const int h = height(2);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Graph().CurrentNode, 2);
    Key(Qt::Key_1);
    EXPECT_EQ(width(2), 2 * w);
    Key(Qt::Key_7);
    EXPECT_EQ(width(2), w);
    Key(Qt::Key_3);
    EXPECT_EQ(height(2), 2 * h);
    Key(Qt::Key_9);
    EXPECT_EQ(height(2), h);
    // Node 2 is still the current one, so growth in nodes 1 and 3 shows that Ctrl applies the
    // command to all boxes and not just to the selected one.
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(width(1), 2 * w);
    EXPECT_EQ(width(3), 2 * w);
    Key(Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(width(3), w);
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(height(3), 2 * h);
    Key(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(height(3), h);
    // Page Down and Home scroll by 100 pixels as far as the range lets them.
    display_.View().ScaleGlobal(8, 8);
    // The enlarged drawing leaves room to scroll by a full 100 pixels both ways, and starting at
    // 0, 0 makes the positions below exact.
    display_.View().ScrollTo(0, 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(display_.View().ScrollY(), 100);
    Key(Qt::Key_End);
    EXPECT_EQ(display_.View().ScrollX(), 100);
    Key(Qt::Key_Home);
    EXPECT_EQ(display_.View().ScrollX(), 0);
    Key(Qt::Key_Backspace);
    display_.accept();
  });
  Trigger("Term1");
  // Tab moved the selection from T1 to T2, and nothing afterwards, Backspace included, may have
  // changed it by the time the display closes.
  EXPECT_EQ(main_.HeadTerm, "T2");
}

TEST_F(GraphicWindows, ClicksSelectBoxesAndTheHandlesResizeAndMoveThem) {
  Open();
  TDialogScript script(display_);
  script.Then([&] {
    // A reference into the live graph: its fields follow the drags below, which is why `before`
    // copies them first.
    const GraphNode& third = Graph().Node(3);
    QTest::mouseClick(display_.DrawArea, Qt::LeftButton, {},
                      QPoint(third.X + third.W / 2, third.Y + third.H / 2));
    EXPECT_EQ(Graph().CurrentNode, 3);
    EXPECT_EQ(display_.Marker->geometry(), QRect(third.X + third.W, third.Y + third.H, 8, 8));
    EXPECT_EQ(display_.Marker->cursor().shape(), Qt::SizeFDiagCursor);
    // Plays a drag as press, move and release. Positions are kept in global coordinates and mapped
    // to the handle afresh for each event, because the handle itself moves along with the box; a
    // local position computed once would be off after the first move.
    const auto drag = [&](QWidget* handle, QPoint by) {
      const QPoint from = handle->mapToGlobal(QPoint(2, 2));
      const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, handle->mapFromGlobal(at), at, Qt::LeftButton, buttons, {});
        QApplication::sendEvent(handle, &event);
      };
      send(QEvent::MouseButtonPress, from, Qt::LeftButton);
      send(QEvent::MouseMove, from + by, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    };
    const TViewRect before{third.X, third.Y, third.W, third.H};
    // Pulling the corner handle right by the box's own width, with no vertical movement, doubles
    // the width and leaves the height alone.
    drag(display_.Marker, QPoint(before.W, 0));
    EXPECT_EQ(third.W, 2 * before.W);
    EXPECT_EQ(third.H, before.H);
    drag(display_.Marker2, QPoint(-5, 7));
    EXPECT_EQ(third.X, before.X - 5);
    EXPECT_EQ(third.Y, before.Y + 7);
    EXPECT_FALSE(display_.View().Marker2Shown());

    // Resting on a box shows its whole term; Ctrl with the wheel stretches the whole drawing.
    const GraphNode& first = Graph().Node(1);
    const QPoint inFirst(first.X + first.W / 2, first.Y + first.H / 2);
    // Sending the help event directly stands in for the wait a resting mouse would need before a
    // tooltip appears.
    QHelpEvent help(QEvent::ToolTip, inFirst, display_.DrawArea->mapToGlobal(inFirst));
    QApplication::sendEvent(display_.DrawArea, &help);
    EXPECT_EQ(QToolTip::text(), "T1");
    const int width = first.W;
    QWidget* viewport = display_.ScrollArea->viewport();
    // An angle delta of 120 is one notch of an ordinary wheel. Node 1 is checked although node 3
    // is current, so its doubled width shows that the whole drawing was stretched.
    QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(first.W, 2 * width);
    display_.accept();
  });
  Trigger("Term1");
  EXPECT_EQ(main_.HeadTerm, "T3");
}

TEST_F(GraphicWindows, RefreshBuildsTheGraphAnewOnTheNodeThatWasCurrent) {
  Open();
  TDialogScript script(display_);
  script
      .Then([&] {
        // The first step runs in the first showing of the display: Ctrl+R there closes it, with T2
        // current, so no accept() is needed. The second step waits for the display to open again.
        Key(Qt::Key_Tab);
        Key(Qt::Key_R, Qt::ControlModifier);
      })
      .Then([&] {
        // T2 is the heading now: its graph starts from it, then T1 and T4, then T3.
        ASSERT_EQ(Graph().NodeCount, 4);
        EXPECT_EQ(Graph().Node(1).text, "T2");
        EXPECT_EQ(Graph().Node(4).text, "T3");
        EXPECT_EQ(Graph().CurrentNode, 1);
        display_.accept();
      });
  Trigger("Term1");
  EXPECT_EQ(main_.HeadTerm, "T2");
  // The request was posted: the new graph is built once the loop runs again.
  QApplication::processEvents();
  EXPECT_EQ(main_.HeadTerm, "T2");
}

TEST_F(GraphicWindows, WithoutAHeadingTheGraphicOfATermOnlyWarns) {
  // No thesaurus: the posted request and the command both warn.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  // The thesaurus is not open yet, so this covers the request as it arrives by message; below, the
  // menu command meets an open thesaurus whose heading field is empty.
  main_.HandleMessage(kGraphicsTermMessage);
  Open();
  main_.HeadTermEdit->setText(QString());
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Trigger("Term1");
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 2u);
  for (const auto& shown : TQtPrompter::ShownMessages()) {
    EXPECT_EQ(shown.Icon, QMessageBox::Warning);
    EXPECT_EQ(shown.Text, "No heading term to start from");
  }
  EXPECT_EQ(Graph().NodeCount, 0);
  EXPECT_FALSE(display_.isVisible());
}

TEST_F(GraphicWindows, GraphicsExplosionShowsTheLatestExplosionAndNothingBeforeOne) {
  Open();
  Trigger("Explosion2");  // no explosion yet: no window
  EXPECT_EQ(Graph().NodeCount, 0);
  TDialogScript script(display_);
  const auto close = [&] {
    EXPECT_EQ(Graph().NodeCount, 4);
    display_.accept();
  };
  // One step for each showing: Term1 opens the display first, Explosion2 opens it again.
  script.Then(close).Then(close);
  Trigger("Term1");
  // Moving the heading to T4 makes the last check meaningful: T1 can return only from the stored
  // graph, not from the heading at the time of the command.
  main_.ShowHeading("T4");
  Trigger("Explosion2");
  // The graph's current node, the heading T1, becomes the heading again.
  EXPECT_EQ(main_.HeadTerm, "T1");
}

TEST_F(GraphicWindows, ThePictureIsSavedAsSvgOrPng) {
  Open();
  TDialogScript script(display_);
  script.Then([&] {
    // The extension of the file name decides the format, so the same call writes both pictures.
    display_.SavePicture(QString::fromStdString(Path("graph.svg")));
    display_.SavePicture(QString::fromStdString(Path("graph.png")));
    const QImage png(QString::fromStdString(Path("graph.png")));
    EXPECT_EQ(png.size(), QSize(display_.View().RangeX(), display_.View().RangeY()));
    display_.accept();
  });
  Trigger("Term1");
  std::ifstream in(Path("graph.svg"), std::ios::binary);
  // The extra parentheses around the first argument keep the line from being parsed as a function
  // declaration.
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  // The term must be in the file as a text element, not merely drawn as shapes.
  EXPECT_NE(svg.find(">T4</text>"), std::string::npos);
}

}  // namespace
}  // namespace ravo
