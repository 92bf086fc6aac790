#include "app/controls_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include "lesson/hints.h"

namespace foko {
namespace {

QRect ToQRect(const LayoutRect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

// The rulers beside the sliders assume a thumb travel of the slider's length
// less 22 pixels, as on the platform the window was designed for.
class RulerSliderStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_SliderLength) return 22;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

ControlsPanel::ControlsPanel(QWidget& window) : QObject(&window) {
  CreateControls(window);
}

ControlsPanel::~ControlsPanel() {
  // The sliders must not outlive their style; they go with the window, after
  // the panel.
  for (QSlider* s : TrackBar) s->setStyle(nullptr);
}

void ControlsPanel::CreateControls(QWidget& window) {
  const MainLayout d = DesignLayout();
  sliderStyle_ = std::make_unique<RulerSliderStyle>();

  auto speedButton = [&window](const char* name, const QString& text, const LayoutRect& r) {
    auto* b = new QToolButton(&window);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(ToQRect(r));
    return b;
  };
  const std::array<LayoutRect, 4> buttons = {d.SpeedButton1, d.SpeedButton2, d.SpeedButton3,
                                             d.SpeedButton4};
  for (size_t i = 0; i < SpeedButton.size(); ++i)
    SpeedButton[i] = speedButton(QStringLiteral("SpeedButton%1").arg(i + 1).toLatin1().constData(),
                                 QString::fromUtf8(kSpeedButtonCaptions[i]), buttons[i]);
  // Exclusive groups: the button that is down stays down when clicked again.
  auto* lensGroup = new QButtonGroup(this);
  lensGroup->addButton(SpeedButton[0]);
  lensGroup->addButton(SpeedButton[1]);
  auto* objectGroup = new QButtonGroup(this);
  objectGroup->addButton(SpeedButton[2]);
  objectGroup->addButton(SpeedButton[3]);
  SpeedButton[kStartDiverging ? 1 : 0]->setChecked(true);
  SpeedButton[kStartPointObject ? 3 : 2]->setChecked(true);

  Label2 =
      new QLabel(QStringLiteral("F =                     k =                     знак ="), &window);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(ToQRect(d.Label2));

  auto slider = [this, &window](const char* name, Qt::Orientation o, int max, int value,
                                const LayoutRect& r) {
    auto* s = new QSlider(o, &window);
    s->setObjectName(QString::fromLatin1(name));
    s->setStyle(sliderStyle_.get());
    s->setRange(0, max);
    s->setValue(value);
    s->setSingleStep(1);
    s->setTickInterval(10);
    s->setTickPosition(o == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    if (o == Qt::Vertical) {
      // Position 0 (height 0) at the top end, and the keys and wheel move
      // the thumb the way they point.
      s->setInvertedAppearance(true);
      s->setInvertedControls(true);
    }
    s->setGeometry(ToQRect(r));
    return s;
  };
  TrackBar[0] = slider("TrackBar1", Qt::Horizontal, kDistanceMax, kStartDistance, d.TrackBar1);
  TrackBar[1] = slider("TrackBar2", Qt::Vertical, kHeightMax, kStartHeight1, d.TrackBar2);
  TrackBar[2] = slider("TrackBar3", Qt::Vertical, kHeightMax, kStartHeight3, d.TrackBar3);

  auto edit = [&window](const char* name, const QString& text, const LayoutRect& r) {
    auto* e = new QLineEdit(text, &window);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(ToQRect(r));
    return e;
  };
  Edit[0] = edit("Edit1", QString::fromUtf8(kStartFocalLength), d.Edit1);
  Edit[1] = edit("Edit2", QString::fromUtf8(kStartScale), d.Edit2);
  Edit[2] = edit("Edit3", QString::fromUtf8(kStartDecimals), d.Edit3);

  for (const Check box : kChecks) {
    auto* c = new QCheckBox(QString::fromUtf8(kCheckBoxCaptions[box]), &window);
    c->setObjectName(QStringLiteral("CheckBox%1").arg(static_cast<int>(box)));
    c->setChecked(kStartChecks[box]);
    c->setGeometry(ToQRect(d.CheckBox[box]));
    CheckBox[box] = c;
  }

  Button1 = new QPushButton(QString::fromUtf8(kButton1Caption), &window);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(ToQRect(d.Button1));
  connect(Button1, &QPushButton::clicked, this, &ControlsPanel::settingsClicked);

  // Each input a user changes asks for a redraw.
  for (QToolButton* b : SpeedButton)
    connect(b, &QToolButton::clicked, this, &ControlsPanel::Changed);
  for (QCheckBox* c : CheckBox) connect(c, &QCheckBox::toggled, this, &ControlsPanel::Changed);
  for (QSlider* s : TrackBar) connect(s, &QSlider::valueChanged, this, &ControlsPanel::Changed);
  for (QLineEdit* e : Edit) connect(e, &QLineEdit::textChanged, this, &ControlsPanel::Changed);

  for (size_t i = 0; i < SpeedButton.size(); ++i)
    SpeedButton[i]->setShortcut(QKeySequence(QString::fromLatin1(kSpeedButtonKeys[i])));
  // Each group toggles both its buttons; one of each is enough.
  connect(SpeedButton[1], &QToolButton::toggled, this, &ControlsPanel::ApplyHints);
  connect(SpeedButton[3], &QToolButton::toggled, this, &ControlsPanel::ApplyHints);
  ApplyHints();
}

void ControlsPanel::CreateRulers() {
  QWidget& window = *Button1->parentWidget();
  for (size_t i = 0; i < DistanceRuler.size(); ++i) {
    auto* label = new QLabel(i == 0 ? QStringLiteral("0") : QStringLiteral("%1F").arg(i), &window);
    label->setObjectName(QStringLiteral("DistanceRuler%1").arg(i));
    DistanceRuler[i] = label;
  }
  for (size_t i = 0; i < HeightRuler.size(); ++i) {
    auto* label = new QLabel(QString::number(kHeightRulerStep * i), &window);
    label->setObjectName(QStringLiteral("HeightRuler%1").arg(i));
    HeightRuler[i] = label;
  }
  for (QLabel* label : DistanceRuler) {
    label->adjustSize();
    label->lower();  // text labels lie under the controls, as the design has it
  }
  for (QLabel* label : HeightRuler) {
    label->adjustSize();
    label->lower();
  }
}

void ControlsPanel::ApplyHints() {
  const ControlHints h = HintsFor(SpeedButton[3]->isChecked(), SpeedButton[1]->isChecked());
  auto set = [](QWidget* w, const std::string& text) {
    w->setToolTip(QString::fromStdString(text));
  };
  for (size_t i = 0; i < SpeedButton.size(); ++i) set(SpeedButton[i], h.SpeedButton[i]);
  for (size_t i = 0; i < Edit.size(); ++i) set(Edit[i], h.Edit[i]);
  for (size_t i = 0; i < TrackBar.size(); ++i) set(TrackBar[i], h.TrackBar[i]);
  for (const Check box : kChecks) set(CheckBox[box], h.CheckBox[box]);
  set(Button1, h.Button1);
}

void ControlsPanel::Changed() {
  if (!setting_) emit changed();
}

SceneControls ControlsPanel::Read() const {
  SceneControls c;
  c.Edit1 = Edit[0]->text().toStdString();
  c.Edit2 = Edit[1]->text().toStdString();
  c.Edit3 = Edit[2]->text().toStdString();
  c.TrackBar1 = TrackBar[0]->value();
  c.TrackBar2 = TrackBar[1]->value();
  c.TrackBar3 = TrackBar[2]->value();
  c.SpeedButton2Down = SpeedButton[1]->isChecked();
  c.SpeedButton3Down = SpeedButton[2]->isChecked();
  c.SpeedButton4Down = SpeedButton[3]->isChecked();
  for (const Check box : kChecks) c.checks[box] = CheckBox[box]->isChecked();
  return c;
}

void ControlsPanel::Set(const SceneControls& c) {
  setting_ = true;
  SpeedButton[c.SpeedButton2Down ? 1 : 0]->setChecked(true);
  SpeedButton[c.SpeedButton4Down ? 3 : 2]->setChecked(true);
  Edit[0]->setText(QString::fromStdString(c.Edit1));
  Edit[1]->setText(QString::fromStdString(c.Edit2));
  Edit[2]->setText(QString::fromStdString(c.Edit3));
  TrackBar[0]->setValue(c.TrackBar1);
  TrackBar[1]->setValue(c.TrackBar2);
  TrackBar[2]->setValue(c.TrackBar3);
  for (const Check box : kChecks) CheckBox[box]->setChecked(c.checks[box]);
  setting_ = false;
  emit changed();
}

void ControlsPanel::SetSliders(std::optional<int> distance, std::optional<int> height1,
                               std::optional<int> height3) {
  setting_ = true;
  bool moved = false;
  const std::array<std::optional<int>, 3> to = {distance, height1, height3};
  for (size_t i = 0; i < TrackBar.size(); ++i) {
    if (!to[i] || TrackBar[i]->value() == *to[i]) continue;
    TrackBar[i]->setValue(*to[i]);
    moved = true;
  }
  setting_ = false;
  if (moved) emit changed();
}

void ControlsPanel::SetEditText(int edit, const QString& text) {
  if (edit >= 1 && edit <= static_cast<int>(Edit.size()))
    Edit[static_cast<size_t>(edit - 1)]->setText(text);
}

void ControlsPanel::Place(const MainLayout& l) {
  Label2->setGeometry(ToQRect(l.Label2));
  const std::array<LayoutRect, 4> buttons = {l.SpeedButton1, l.SpeedButton2, l.SpeedButton3,
                                             l.SpeedButton4};
  for (size_t i = 0; i < SpeedButton.size(); ++i) SpeedButton[i]->setGeometry(ToQRect(buttons[i]));
  const std::array<LayoutRect, 3> sliders = {l.TrackBar1, l.TrackBar2, l.TrackBar3};
  for (size_t i = 0; i < TrackBar.size(); ++i) TrackBar[i]->setGeometry(ToQRect(sliders[i]));
  const std::array<LayoutRect, 3> edits = {l.Edit1, l.Edit2, l.Edit3};
  for (size_t i = 0; i < Edit.size(); ++i) Edit[i]->setGeometry(ToQRect(edits[i]));
  for (const Check box : kChecks) CheckBox[box]->setGeometry(ToQRect(l.CheckBox[box]));
  Button1->setGeometry(ToQRect(l.Button1));
  if (!DistanceRuler[0]) return;
  for (size_t i = 0; i < DistanceRuler.size(); ++i)
    DistanceRuler[i]->move(l.DistanceRuler[i].left, l.DistanceRuler[i].top);
  for (size_t i = 0; i < HeightRuler.size(); ++i)
    HeightRuler[i]->move(l.HeightRuler[i].left, l.HeightRuler[i].top);
}

std::vector<QWidget*> ControlsPanel::FocusOrder() const {
  std::vector<QWidget*> order(TrackBar.begin(), TrackBar.end());
  order.insert(order.end(), Edit.begin(), Edit.end());
  for (QCheckBox* c : CheckBox) order.push_back(c);
  order.push_back(Button1);
  return order;
}

std::array<QToolButton*, 4> ControlsPanel::Buttons() const {
  return SpeedButton;
}

}  // namespace foko
