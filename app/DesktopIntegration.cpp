#include "DesktopIntegration.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qinghe {

bool LoadQtTranslation(QCoreApplication& application) {
  // Owned by the application: Qt looks texts up as long as the program runs.
  auto* translator = new QTranslator(&application);
  const bool loaded =
      translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

void IntegrateWithDesktop(QApplication& application) {
  LoadQtTranslation(application);
  // The installed .desktop file's name without its extension (the build defines it).
  QGuiApplication::setDesktopFileName(QStringLiteral(QINGHE_APP_ID));
}

}  // namespace qinghe
