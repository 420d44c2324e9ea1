#include "UFrmMain.h"

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("青禾Txt分割器 V2.0"));
}
