/*
 * Builds the modal dialog for the six line styles. There is one group of controls per style: a
 * colour button with a sample, a width edit with up/down arrows, and a solid-line check box, all
 * at fixed pixel positions. The groups are filled from the styles in force. OK reads the groups
 * back, writes them into the settings list, saves that list to the settings file, reloads the
 * styles in force from the list and asks the main window to redraw. TUpDown is the arrows widget
 * beside each width edit: it parses, steps and clamps the number in its edit.
 */
#include "app/dialogs/settings_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "app/windows.h"
#include "render/qt_style.h"
#include "settings/styles_file.h"
#include "util/excerpt.h"
#include "util/files.h"
#include "util/text_to_int.h"

namespace foko {
namespace {

// The range of every width: both the spinners and EditText keep widths within it.
constexpr int kWidthMin = 1;
constexpr int kWidthMax = 10;

// Version shown in the credit line's hint.
constexpr const char* kVersionDate = "15.12.2026";

// Converts with an explicit length, so the view needs no terminating null.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The default colour chooser; QColorDialog returns an invalid colour when cancelled.
QColor StandardColorDialog(const QColor& initial, QWidget* parent) {
  return QColorDialog::getColor(initial, parent, QStringLiteral("Цвет"));
}

}  // namespace

TUpDown::TUpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      buddy_(buddy),
      minimum_(minimum),
      maximum_(maximum),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
  // Like the edit's own arrows on Windows: the keyboard uses Up/Down in the
  // edit, so the arrows themselves take no focus.
  setFocusPolicy(Qt::NoFocus);
  // With auto-repeat on, holding an arrow keeps stepping.
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName(QStringLiteral("up"));
  down_->setObjectName(QStringLiteral("down"));
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
  // The filter lets the edit's Up/Down keys step the number as well.
  buddy_->installEventFilter(this);
}

// The text is first passed through CleanNumberText with digits and the minus sign. With a range of
// 1..10: empty text parses as nothing, stays 0 and gives 1; "12" gives 10; a 20-digit number gives
// 10, or 1 if it starts with a minus sign.
int TUpDown::Position() const {
  // Parsed quietly: stepping from a number too long for 64 bits just starts
  // at the nearer end of the range.
  const std::string cleaned = CleanNumberText(buddy_->text().toStdString(), "0123456789-");
  int64_t value = 0;
  // from_chars stops at the first character it cannot use, so anything after the leading number is
  // ignored, and a lone "-" leaves value at 0.
  const auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
  if (ec == std::errc::result_out_of_range) {
    return cleaned.starts_with('-') ? minimum_ : maximum_;
  }
  return static_cast<int>(std::clamp<int64_t>(value, minimum_, maximum_));
}

void TUpDown::SetPosition(int value) {
  // Out-of-range values are shown clamped; for example, SetPosition(11) on a 1..10 range shows
  // "10".
  buddy_->setText(QString::number(std::clamp(value, minimum_, maximum_)));
}

void TUpDown::StepBy(int steps) {
  // Position is already clamped, so stepping past an end stays at that end and the sum cannot
  // overflow.
  SetPosition(Position() + steps);
}

// Only Up/Down presses in the edit are taken. Returning true keeps the edit from handling them
// too, and every other event passes on.
bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepBy(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The lower arrow gets any odd pixel; a height of 25, for example, gives 12 and 13.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

TForm2::TForm2(SettingsEnv env, QWidget* parent)
    : QDialog(parent), env_(std::move(env)), chooseColor_(StandardColorDialog) {
  setWindowTitle(QStringLiteral("Настройки программы"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(506, 299);
  // The dialog's fixed geometry is measured for this font, so it does not
  // follow the application's.
  QFont dialogFont(QStringLiteral("Liberation Sans"));
  dialogFont.setPixelSize(11);
  setFont(dialogFont);
  BuildControls();
  // FormCreate runs last, when every control it fills already exists.
  FormCreate();
}

void TForm2::BuildControls() {
  // Element groups in two columns of three; inside a group every control
  // sits at a fixed offset from the group's corner.
  static constexpr int kGroupX[kStyleCount] = {8, 8, 8, 264, 264, 264};
  // Group i sits at (kGroupX[i], kGroupY[i]): indices 0-2 form the left column and 3-5 the right.
  static constexpr int kGroupY[kStyleCount] = {8, 88, 168, 8, 88, 168};

  QFont titleFont = font();
  titleFont.setBold(true);
  QFont editFont(QStringLiteral("Liberation Sans"));
  editFont.setPixelSize(13);

  for (int i = 0; i < kStyleCount; ++i) {
    Group& g = groups_[i];
    const int x = kGroupX[i];
    const int y = kGroupY[i];
    const QString n = QString::number(i + 1);

    g.title = new QLabel(FromUtf8(kElementNames[i]), this);
    // Object names follow a fixed numbering: group i gets Label 3i+1 to 3i+3, plus Button, Edit,
    // UpDown and CheckBox i+1. For example, index 2 gives Label7-9 and Button3.
    g.title->setObjectName(QStringLiteral("Label") + QString::number(3 * i + 1));
    g.title->setFont(titleFont);
    g.title->move(x, y);
    g.title->adjustSize();

    g.button = new QPushButton(i == 0 ? QStringLiteral("Цвет:") : QStringLiteral("Цвет"), this);
    g.button->setObjectName(QStringLiteral("Button") + n);
    g.button->setGeometry(x, y + 16, 81, 25);
    // The group is found by index at each click, with i captured by value.
    connect(g.button, &QPushButton::clicked, this, [this, i] { ButtonColor(groups_[i]); });

    g.sample = new QLabel(this);
    g.sample->setObjectName(QStringLiteral("Label") + QString::number(3 * i + 2));
    g.sample->setAutoFillBackground(true);
    g.sample->setGeometry(x + 88, y + 16, 32, 25);
    // The sample starts at colour 0 until FillControls sets the style's colour.
    SetSampleColor(g, 0);

    g.widthLabel = new QLabel(QStringLiteral("Толщина:"), this);
    g.widthLabel->setObjectName(QStringLiteral("Label") + QString::number(3 * i + 3));
    g.widthLabel->setGeometry(x + 136, y + 16, 49, 13);

    g.edit = new QLineEdit(QStringLiteral("1"), this);
    g.edit->setObjectName(QStringLiteral("Edit") + n);
    g.edit->setFont(editFont);
    g.edit->setGeometry(x + 192, y + 16, 25, 24);

    // The spinner is the edit's buddy arrows, placed right after it and held to
    // kWidthMin..kWidthMax.
    g.spinner = new TUpDown(g.edit, kWidthMin, kWidthMax, this);
    g.spinner->setObjectName(QStringLiteral("UpDown") + n);
    g.spinner->setGeometry(x + 217, y + 16, 16, 24);

    g.check = new QCheckBox(QStringLiteral("Сплошная линия"), this);
    g.check->setObjectName(QStringLiteral("CheckBox") + n);
    g.check->setGeometry(x, y + 48, 233, 17);
  }

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("Button7"));
  okButton_->setGeometry(168, 248, 75, 25);
  // As the default button, OK also answers Enter.
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &TForm2::Button7Click);

  cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);
  cancelButton_->setObjectName(QStringLiteral("Button8"));
  cancelButton_->setGeometry(256, 248, 75, 25);
  // Cancel closes without touching the styles, the list or the file.
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  defaultsButton_ = new QPushButton(QStringLiteral("По умолчанию"), this);
  defaultsButton_->setObjectName(QStringLiteral("Button9"));
  defaultsButton_->setGeometry(392, 248, 105, 25);
  connect(defaultsButton_, &QPushButton::clicked, this, &TForm2::Button9Click);

  credit_ = new QLabel(this);
  credit_->setObjectName(QStringLiteral("Label0"));
  credit_->move(5, 280);

  // Tab order runs, for each group, through button, edit, spinner and check box, then OK, Cancel
  // and defaults.
  std::vector<QWidget*> order;
  for (const Group& g : groups_) order.insert(order.end(), {g.button, g.edit, g.spinner, g.check});
  order.insert(order.end(), {okButton_, cancelButton_, defaultsButton_});
  ChainTabOrder(order);
}

void TForm2::FormCreate() {
  credit_->setText(AppTitle() +
                   QStringLiteral(" — построение изображения в тонкой линзе. Проект «") +
                   AppTitle() + QStringLiteral("»."));
  credit_->adjustSize();
  credit_->setToolTip(QStringLiteral("Вопросы и предложения — через страницу проекта «") +
                      AppTitle() + QStringLiteral("».\nВерсия от ") +
                      QString::fromLatin1(kVersionDate));
  // env_.styles must be set; it is dereferenced here.
  FillControls(*env_.styles);
}

void TForm2::FillControls(const StyleSet& styles) {
  for (int i = 0; i < kStyleCount; ++i) {
    SetSampleColor(groups_[i], styles[i].Color);
    // The width goes through SetPosition, so a stored width outside 1..10 shows clamped.
    groups_[i].spinner->SetPosition(styles[i].Width);
    groups_[i].check->setChecked(styles[i].Solid);
  }
}

void TForm2::SetSampleColor(Group& group, TColor color) {
  // The whole TColor is kept for writing back; the sample only shows its ToQColor conversion.
  group.color = color;
  QPalette palette = group.sample->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  group.sample->setPalette(palette);
}

void TForm2::ButtonColor(Group& group) {
  const QColor chosen = chooseColor_(ToQColor(group.color), this);
  // Cancelling the chooser leaves the group's colour unchanged.
  if (chosen.isValid()) SetSampleColor(group, FromQColor(chosen));
}

int TForm2::EditText(const Group& group) {
  // Like every reader of these numbers, the width keeps the low 32 bits of
  // what was typed; only then is it limited.
  const int32_t value = Low32(TextToInt(group.edit->text().toStdString(), *env_.reporter));
  return std::clamp<int32_t>(value, group.spinner->Minimum(), group.spinner->Maximum());
}

void TForm2::Button7Click() {
  StyleSet chosen;
  for (int i = 0; i < kStyleCount; ++i) {
    const Group& g = groups_[i];
    chosen[i] = TLineStyle{g.color, EditText(g), g.check->isChecked()};
  }
  // The keys are written into the list before it is saved, so the file and the list hold the same
  // styles.
  WriteStyleKeys(*env_.settingsList, chosen);
  std::string reason;
  const bool saved = SaveTextFile(*env_.settingsList, env_.settingsPath, &reason);
  // The edits show the widths now in force, not what was typed.
  for (int i = 0; i < kStyleCount; ++i) groups_[i].spinner->SetPosition(chosen[i].Width);
  // The dialog closes before the reload and redraw. NaborOpen then rebuilds the styles in force
  // from the list just written, so memory follows the same keys as the file.
  accept();
  NaborOpen(*env_.settingsList, *env_.styles, *env_.reporter);
  // redraw is optional; without it the new styles are simply kept.
  if (env_.redraw) env_.redraw();
  if (!saved) {
    // Reported after the redraw, so that the picture behind the message
    // already shows the styles that hold for this run.
    std::string text = "Не удалось сохранить настройки в файл " + PathExcerpt(env_.settingsPath);
    if (!reason.empty()) text += ": " + reason;
    text += ". Новые настройки действуют до закрытия программы.";
    // Reported under the program's name, and only when saving failed.
    env_.reporter->Error(kProgramName, text);
  }
}

void TForm2::Button9Click() {
  // Only the controls change; nothing is kept until OK, and Cancel discards it.
  FillControls(DefaultStyles);
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events, which come from the window system, do not re-centre; only shows made
  // by the program do.
  if (event->spontaneous()) return;
  // Centred on the screen at every opening, not on the main window.
  const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
  // Without a screen the dialog stays where it is.
  if (!s) return;
  CentreOnScreen(*this, *s);
}

}  // namespace foko
