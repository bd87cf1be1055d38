// message_box.cpp: modal message boxes on Qt.
#include <QFileDialog>
#include <QMessageBox>

#include "forms/backend.h"
#include "forms/qt/widgets.h"

namespace forms::backend {

void showMessageBox(const Form* owner, const std::string& prompt, const std::string& title,
                    MessageIcon icon) {
  static constexpr PerIcon<QMessageBox::Icon> icons = {.none = QMessageBox::NoIcon,
                                                       .critical = QMessageBox::Critical,
                                                       .question = QMessageBox::Question,
                                                       .exclamation = QMessageBox::Warning,
                                                       .information = QMessageBox::Information};
  QWidget* window = owner ? qt::windowOf(*owner) : nullptr;
  QMessageBox box(icons[icon], QString::fromStdString(title), QString::fromStdString(prompt),
                  QMessageBox::Ok, window);
  box.setEscapeButton(QMessageBox::Ok);  // Escape and the close button answer OK
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  // Hand the activation back to the window the box belonged to, as a desktop does. Without a
  // window manager nothing else would, and the keyboard would be left with no window at all.
  if (window && window->isVisible()) window->activateWindow();
}

// The platform's own dialog where Qt has one for the desktop (its platform theme's, or the
// desktop portal's with QT_QPA_PLATFORMTHEME=xdgdesktopportal and in a sandbox), Qt's otherwise.
std::optional<FileIn> chooseFileToOpen(const Form* owner, const std::string& title,
                                       const std::string& filterName,
                                       const std::vector<std::string>& patterns) {
  QWidget* window = owner ? qt::windowOf(*owner) : nullptr;
  QStringList names;
  for (const std::string& pattern : patterns) names << QString::fromStdString(pattern);
  const QString filter = QString::fromStdString(filterName) + " (" + names.join(' ') + ")";
  const QString path =
      QFileDialog::getOpenFileName(window, QString::fromStdString(title), QString(), filter);
  if (window && window->isVisible()) window->activateWindow();
  if (path.isEmpty()) return std::nullopt;
  return FileIn::AtPath(path.toStdString());
}

}  // namespace forms::backend
