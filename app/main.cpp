#include <QApplication>

#include "UFrmMain.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The program's name; a display name would be appended to every window caption.
  QApplication::setApplicationName(QStringLiteral("青禾分割器"));
  QApplication::setApplicationVersion(QStringLiteral("2.0"));
  TFrmMain window;
  window.show();
  return QApplication::exec();
}
