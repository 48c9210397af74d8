// Tests of the progress and splash windows: caption, frame, client size, position and picture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <set>

#include "ui/DesignScale.h"
#include "ui/TTheProForm.h"
#include "ui/TTheSplForm.h"

namespace ravo {
namespace {

// The size is given in design units and scaled as the form itself scales it. Equal minimum and
// maximum sizes are what keep the user from resizing it.
TEST(TTheProForm, IsAFixedAlwaysOnTopDialogWithOneBar) {
  TTheProForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Ravo32 - Processing"));
  EXPECT_EQ(form.size(), Scaled(form, QSize(245, 30)));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.windowType(), Qt::Dialog);
  EXPECT_FALSE(form.isVisible());
  // The bar must be found by its object name as well as through the member, and both must be the
  // same widget.
  EXPECT_EQ(form.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")), form.ProgressBar1);
  EXPECT_EQ(form.ProgressBar1->minimum(), 0);
  EXPECT_EQ(form.ProgressBar1->maximum(), 100);
  EXPECT_TRUE(form.rect().contains(form.ProgressBar1->geometry()));
}

// Unlike the progress form, this window is visible as soon as it is constructed.
TEST(TTheSplForm, IsABorderlessCentredWindowWithItsLabelsOverAPicture) {
  TTheSplForm splash;
  EXPECT_TRUE(splash.isVisible());
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(splash.size(), Scaled(splash, QSize(325, 248)));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centres are whole pixels, so one pixel of rounding is allowed, across and down together.
  EXPECT_LE((splash.geometry().center() - screen.center()).manhattanLength(), 1);

  const struct {
    QLabel* label;
    QString text;
    int pixelSize;
  } labels[] = {
      {splash.TitleLabel, QStringLiteral("Ravo32"), 32},
      // The program runs on this desktop: the tagline names no other system.
      {splash.TaglineLabel, QStringLiteral("Thesaurus maintenance package"), 13},
  };
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->text(), l.text);
    EXPECT_EQ(l.label->font().pixelSize(), Scaled(splash, l.pixelSize));
    EXPECT_EQ(l.label->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_FALSE(l.label->autoFillBackground());
    EXPECT_TRUE(splash.rect().contains(l.label->geometry()));
  }
  // The title stays in the top third and the tagline in the bottom third: at a height of 248,
  // above 82 and below 165.
  EXPECT_LT(splash.TitleLabel->geometry().bottom(), splash.height() / 3);
  EXPECT_GT(splash.TaglineLabel->geometry().top(), splash.height() * 2 / 3);

  // The picture is drawn, not left as a plain background.
  const QImage image = splash.BevelPanel->grab().toImage();
  // Every third pixel of rows 60 to 207 is sampled. A plain background would give a single colour,
  // so more than 20 means something is painted there.
  std::set<QRgb> colours;
  for (int y = 60; y < 210; y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace ravo
