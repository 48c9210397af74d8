// The graphic options dialog: its controls, each bound to one setting.
#include "ui/graphics/TGraOptForm.h"

#include <QFont>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "graphics/DirectionGrid.h"
#include "graphics/Graph.h"
#include "ui/RavoApplication.h"
#include "ui/graphics/PainterCanvas.h"

namespace ravo {
namespace {

// DrawGrid1: 4 × 2 cells of 64 pixels, one per arrow style, each showing the style's arrow and
// its preferred direction; a click sets the direction.
class TDirectionGrid : public QWidget {
 public:
  // The grid keeps a reference to the dialog's own options, not a copy, so a click here and the
  // dialog's other controls change one object and nothing has to be handed back on closing.
  TDirectionGrid(TGraphOptions& options, QWidget* parent) : QWidget(parent), options_(options) {
    setObjectName(QStringLiteral("DrawGrid1"));
    // The size is fixed at 256 × 128 pixels because painting and clicks both count in cells from
    // the widget's top left corner; a grid stretched by the layout would have an area that belongs
    // to no cell.
    setFixedSize(kDirectionGridColumns * kDirectionCellSize,
                 kDirectionGridRows * kDirectionCellSize);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);
    setToolTip(QStringLiteral("Click to change"));
    // Qt fills the widget with the Base colour before each paintEvent, so an arrow drawn earlier
    // does not show through the new one.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // Only the lines between cells are drawn, at x = 64, 128 and 192, hence the start at column 1.
    // With two rows a single horizontal line at y = 64 is enough.
    for (int col = 1; col < kDirectionGridColumns; ++col)
      painter.drawLine(col * kDirectionCellSize, 0, col * kDirectionCellSize, height());
    painter.drawLine(0, kDirectionCellSize, width(), kDirectionCellSize);
    TPainterCanvas canvas(painter);
    // Each cell is passed as column and row, then as left, top, right and bottom: column 3, row 1
    // gives 192, 64, 256, 128.
    for (int col = 0; col < kDirectionGridColumns; ++col)
      for (int row = 0; row < kDirectionGridRows; ++row)
        DrawDirectionCell(canvas, options_, col, row, col * kDirectionCellSize,
                          row * kDirectionCellSize, (col + 1) * kDirectionCellSize,
                          (row + 1) * kDirectionCellSize);
  }
  // Any mouse button counts. The point is in the widget's own pixels, the same origin the painter
  // uses, and the options work out from it which cell was hit. update() then repaints the whole
  // grid from the changed options.
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint point = event->position().toPoint();
    options_.DirectionGridClick(point.x(), point.y());
    update();
  }

 private:
  TGraphOptions& options_;
};

QSpinBox* NewSpinBox(const char* name, int minimum, int maximum, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range must come before the value: a new QSpinBox runs from 0 to 99 and setValue clamps, so
  // a width of 150 set first would become 99.
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  return spin;
}

// Radio buttons with the same parent exclude each other, so the parent passed here decides the
// group: choosing a style leaves the extent alone.
QRadioButton* NewItem(const char* caption, QWidget* parent) {
  return new QRadioButton(QString::fromLatin1(caption), parent);
}

}  // namespace

// Members are initialised in the order of their declaration in the class, whatever the order here.
// options_ has to stay first, since the spin boxes read it, and each group box has to precede the
// buttons made inside it. Qt's parent links own the controls; the pointers are not deleted by
// hand.
TGraOptForm::TGraOptForm(QWidget* parent)
    : QDialog(parent),
      ExtentRadioGroup(new QGroupBox(QStringLiteral("&Extent of graph"), this)),
      ExtentItems{NewItem("&Full", ExtentRadioGroup), NewItem("Se&lective", ExtentRadioGroup)},
      NodesSpinEdit(NewSpinBox("NodesSpinEdit", 1, kMaxGraphNodes, options_.NodeCount, this)),
      NodesLabel(new QLabel(QStringLiteral("&nodes"), this)),
      StyleRadioGroup(new QGroupBox(QStringLiteral("S&tyle of graph"), this)),
      StyleItems{NewItem("Spreading &activation", StyleRadioGroup),
                 NewItem("&Ring", StyleRadioGroup),
                 NewItem("&Hierarchical", StyleRadioGroup),
                 NewItem("&Untangled hierarchical", StyleRadioGroup),
                 NewItem("&Watanabe", StyleRadioGroup),
                 NewItem("&Crossovers not checked", StyleRadioGroup)},
      CompactionGroup(new QGroupBox(QStringLiteral("&Text compaction"), this)),
      OmitCheckBox(new QCheckBox(QStringLiteral("&Omit articles, etc."), CompactionGroup)),
      InitialsCheckBox(
          new QCheckBox(QStringLiteral("&Initials for capitalized words"), CompactionGroup)),
      SpeedwritingCheckBox(
          new QCheckBox(QStringLiteral("&Speedwriting of long words"), CompactionGroup)),
      DrawGrid1(new TDirectionGrid(options_, this)),
      WidthSpinEdit(NewSpinBox("WidthSpinEdit", 1, 255, options_.BoxWidth, this)),
      HeightSpinEdit(NewSpinBox("HeightSpinEdit", 1, 255, options_.BoxHeight, this)),
      CloseButton(new QPushButton(QStringLiteral("Close"), this)) {
  setObjectName(QStringLiteral("GraOptForm"));
  setWindowTitle(QStringLiteral("Graphic options"));
  ExtentRadioGroup->setObjectName(QStringLiteral("ExtentRadioGroup"));
  StyleRadioGroup->setObjectName(QStringLiteral("StyleRadioGroup"));
  OmitCheckBox->setObjectName(QStringLiteral("OmitCheckBox"));
  InitialsCheckBox->setObjectName(QStringLiteral("InitialsCheckBox"));
  SpeedwritingCheckBox->setObjectName(QStringLiteral("SpeedwritingCheckBox"));
  NodesLabel->setBuddy(NodesSpinEdit);
  NodesLabel->hide();
  // The enum's value is the index of the button, so a button moved or inserted without the same
  // change in the enum would select the wrong setting. Nothing is connected yet, so setting the
  // initial state runs no handler.
  ExtentItems[static_cast<size_t>(options_.Extent)]->setChecked(true);
  StyleItems[static_cast<size_t>(options_.GraphStyle)]->setChecked(true);
  CloseButton->setDefault(true);

  auto* extentLayout = new QVBoxLayout(ExtentRadioGroup);
  for (QRadioButton* item : ExtentItems) extentLayout->addWidget(item);
  auto* styleLayout = new QVBoxLayout(StyleRadioGroup);
  for (QRadioButton* item : StyleItems) styleLayout->addWidget(item);
  auto* compactionLayout = new QVBoxLayout(CompactionGroup);
  for (QCheckBox* box : {OmitCheckBox, InitialsCheckBox, SpeedwritingCheckBox})
    compactionLayout->addWidget(box);
  auto* directionLabel =
      new QLabel(QStringLiteral("&Direction preferences for arrow styles:"), this);
  directionLabel->setBuddy(DrawGrid1);
  auto* widthLabel = new QLabel(QStringLiteral("Box width:"), this);
  auto* heightLabel = new QLabel(QStringLiteral("Box height:"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(ExtentRadioGroup, 0, 0);
  layout->addWidget(NodesSpinEdit, 1, 0);
  // The style group spans rows 0 to 2 of this column, so the label shares its cell. Being hidden,
  // it takes no room; if shown, it would lie over the group.
  layout->addWidget(NodesLabel, 1, 1);
  layout->addWidget(StyleRadioGroup, 0, 1, 3, 1);
  layout->addWidget(CompactionGroup, 2, 0);
  layout->addWidget(directionLabel, 3, 0, 1, 2);
  layout->addWidget(DrawGrid1, 4, 0, 1, 2);
  layout->addWidget(widthLabel, 5, 0);
  layout->addWidget(heightLabel, 5, 1);
  layout->addWidget(WidthSpinEdit, 6, 0);
  layout->addWidget(HeightSpinEdit, 6, 1);
  layout->addWidget(CloseButton, 7, 1, Qt::AlignRight);

  // One connection covers both buttons: they exclude each other, so choosing either one toggles
  // the first.
  connect(ExtentItems[0], &QRadioButton::toggled, this, Guarded([this] {
            options_.Extent =
                ExtentItems[0]->isChecked() ? TGraphExtent::Full : TGraphExtent::Selective;
          }));
  // A change of style toggles two buttons, the one going off and the one coming on, so the handler
  // runs twice. It reads the buttons' state instead of the signal's argument, and the last run
  // leaves the new style.
  for (QRadioButton* item : StyleItems)
    connect(item, &QRadioButton::toggled, this, Guarded([this] { StyleRadioGroupClick(); }));
  connect(OmitCheckBox, &QCheckBox::toggled, this,
          Guarded([this] { CompactionClick(OmitCheckBox, kCompactOmit); }));
  connect(InitialsCheckBox, &QCheckBox::toggled, this,
          Guarded([this] { CompactionClick(InitialsCheckBox, kCompactInitials); }));
  connect(SpeedwritingCheckBox, &QCheckBox::toggled, this,
          Guarded([this] { CompactionClick(SpeedwritingCheckBox, kCompactSpeedwriting); }));
  // The signal also comes while a number is being typed: entering 120 stores 1, 12 and then 120.
  connect(NodesSpinEdit, &QSpinBox::valueChanged, this,
          Guarded([this] { options_.NodeCount = NodesSpinEdit->value(); }));
  connect(WidthSpinEdit, &QSpinBox::valueChanged, this,
          Guarded([this] { options_.BoxWidth = WidthSpinEdit->value(); }));
  connect(HeightSpinEdit, &QSpinBox::valueChanged, this,
          Guarded([this] { options_.BoxHeight = HeightSpinEdit->value(); }));
  // There is nothing to save here, as each handler has already written its setting; leaving with
  // Esc keeps the changes too.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The index of the checked button is cast to the style, the reverse of the constructor's initial
// selection: the third button stores value 2. If no button is checked, the style stays as it was.
void TGraOptForm::StyleRadioGroupClick() {
  for (size_t i = 0; i < StyleItems.size(); ++i)
    if (StyleItems[i]->isChecked()) options_.GraphStyle = static_cast<TGraphStyle>(i);
}

// Only the given bit changes. With flags 5 and bit 4, clearing gives 5 & 0xFB = 1. The cast is
// needed because ~ works on an int and would give a negative number.
void TGraOptForm::CompactionClick(QCheckBox* box, uint8_t bit) {
  if (box->isChecked())
    options_.CompactionFlags |= bit;
  else
    options_.CompactionFlags &= static_cast<uint8_t>(~bit);
}

}  // namespace ravo
