// message_box.cpp: modal message boxes on Qt.
#include <QMessageBox>

#include "forms/message_box.h"
#include "forms/qt/peers.h"

namespace forms {

namespace {
QMessageBox::Icon iconFor(int style) {
  switch (style & 0x70) {
    case MsgBoxCritical: return QMessageBox::Critical;
    case MsgBoxQuestion: return QMessageBox::Question;
    case MsgBoxExclamation: return QMessageBox::Warning;
    case MsgBoxInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}
}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  QWidget* owner = qt::FormWindow::current();
  QMessageBox box(iconFor(style), QString::fromStdString(title), QString::fromStdString(prompt),
                  QMessageBox::Ok, owner);
  box.setEscapeButton(QMessageBox::Ok);  // Escape and the close button answer OK
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  // Hand the activation back to the window the box belonged to, as a desktop does. Without a
  // window manager nothing else would, and the keyboard would be left with no window at all.
  if (owner && owner->isVisible()) owner->activateWindow();
  return MsgBoxResultOk;
}

}  // namespace forms
