#include "app/author_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <functional>
#include <utility>

#include "app/windows.h"

namespace foko {

namespace {

const char* const PictureHint = "Щелкните по картинке для смены фото";

// Under the program's name and an empty line.
const char* const AboutText =
    "Программа для уроков физики о тонкой линзе. Она строит ход лучей и "
    "изображение, которое линза дает от предмета, и сразу описывает словами, "
    "где лежат предмет и изображение и каким получилось изображение: "
    "действительным или мнимым, прямым или перевернутым, увеличенным или "
    "уменьшенным.\n"
    "\n"
    "Выберите линзу (собирающую или рассеивающую) и предмет (отрезок или "
    "точку), а затем двигайте ползунки расстояния и высоты: чертеж и числа "
    "меняются при каждом движении. Фокусное расстояние, масштаб и число "
    "знаков после запятой вводятся в поля под чертежом, а флажки включают "
    "отдельные лучи и подписи.\n"
    "\n"
    "Учитель может показывать построение на экране во время объяснения, "
    "а ученик — проверять по программе свои чертежи и ответы к задачам.\n"
    "\n"
    "Цвет, толщину и вид линий можно выбрать кнопкой «Настройки "
    "программы...»; они хранятся в файле «Настройки программы.ini» "
    "в папке программы или, если туда нельзя записать, в папке настроек "
    "пользователя.\n"
    "\n"
    "Окно закрывается клавишами Shift+Esc.";

// The picture control: hands its clicks to the window.
class PictureLabel : public QLabel {
 public:
  PictureLabel(QWidget* parent, std::function<void()> onClick)
      : QLabel(parent), onClick_(std::move(onClick)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) event->accept();
  }
  // The second press of a double click is no click of its own: a double
  // click changes the picture once, like a single one.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      secondPress_ = true;
      event->accept();
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const bool second = std::exchange(secondPress_, false);
    if (!second && rect().contains(event->position().toPoint())) onClick_();
  }

 private:
  std::function<void()> onClick_;
  bool secondPress_ = false;
};

}  // namespace

int StoreImageOf(int authorPictureNumber) {
  switch (authorPictureNumber) {
    case 1:
      return 1;
    case 2:
      return 6;
    default:
      return 7;
  }
}

AuthorWindow::AuthorWindow(int& pictureNumber, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      pictureNumber_(pictureNumber) {
  setWindowTitle(QStringLiteral("О программе ") + AppTitle());

  image_ = new PictureLabel(this, [this] { NextAuthorPicture(); });
  image_->setObjectName(QStringLiteral("Image"));
  image_->setToolTip(QString::fromUtf8(PictureHint));
  image_->setPixmap(QPixmap::fromImage(store_.Image(7)));
  image_->setGeometry(QRect(QPoint(0, 0), image_->pixmap().size()));
  const int w = image_->width();
  const int h = image_->height();

  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setPlainText(AppTitle() + QStringLiteral("\n\n") + QString::fromUtf8(AboutText));
  // The text reaches 2 pixels past the window's right edge.
  text_->setGeometry(w + 2, 0, AuthorTextWidth, h);

  setFixedSize(w + AuthorTextWidth, h);
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) CentreOnScreen(*this, *screen);
}

void AuthorWindow::NextAuthorPicture() {
  ++pictureNumber_;
  if (pictureNumber_ > 3 || pictureNumber_ < 1) pictureNumber_ = 1;
  image_->setPixmap(QPixmap::fromImage(store_.Image(StoreImageOf(pictureNumber_))));
}

void AuthorWindow::keyPressEvent(QKeyEvent* event) {
  // Esc alone keeps the window; Shift+Esc closes it through the key watcher.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace foko
