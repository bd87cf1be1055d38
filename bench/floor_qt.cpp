// floor_qt.cpp: a bare Qt Widgets window, one widget, no text, no image: the floor for what the
// game's own start-up costs on top of Qt.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.resize(1135, 512);
  w.show();
  return QApplication::exec();
}
