#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle(QStringLiteral("Фокорама"));
  w.resize(953, 524);
  w.show();
  return app.exec();
}
