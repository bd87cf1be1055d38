// fonts.cpp: the program's own fonts on Qt, behind the desktop's font.
#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

#include "forms/backend.h"

namespace forms::backend {

void addFallbackFont(std::span<const unsigned char> openType) {
  QFont font = QApplication::font();
  // First the family the desktop's font really resolves to, found before the new font joins
  // the database: a generic name such as "Sans Serif" is no family of its own, and Qt would
  // pass over it to the next family on the list.
  QStringList families;
  if (const QString resolved = QFontInfo(font).family(); QFontDatabase::hasFamily(resolved))
    families << resolved;
  else  // no font at all on the machine
    families += font.families().isEmpty() ? QStringList{font.family()} : font.families();
  // Not copied: the font database keeps this view of the program's own bytes.
  const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
      reinterpret_cast<const char*>(openType.data()), static_cast<qsizetype>(openType.size())));
  if (id < 0) qFatal("The program's own font could not be read.");
  // Behind the desktop's families: Qt takes each character from the first family that has it.
  // Setting the application font also replaces any font the desktop set for one kind of
  // widget, so the menu bar and the message boxes fall back on it too.
  families += QFontDatabase::applicationFontFamilies(id);
  families.removeDuplicates();
  font.setFamilies(families);
  QApplication::setFont(font);
  // Before the event loop runs, Qt tells no widget that the application's font changed: a
  // window made already would keep the old font, and hand it to the controls made on it.
  QEvent changed(QEvent::ApplicationFontChange);
  for (QWidget* widget : QApplication::allWidgets()) QCoreApplication::sendEvent(widget, &changed);
}

}  // namespace forms::backend
