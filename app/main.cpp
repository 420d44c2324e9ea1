#include <QApplication>

#include "UFrmMain.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("青禾分割器"));
  TFrmMain window;
  window.show();
  return QApplication::exec();
}
