#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "DesktopIntegration.h"
#include "MainWindow.h"
#include "TemporaryFiles.h"
#include "qinghe/Version.h"

namespace {

// The program icon, 青 on a green tile, drawn here so that no image file has to ship.
QIcon ProgramIcon() {
  QPixmap tile(64, 64);
  tile.fill(Qt::transparent);
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2e, 0x8b, 0x57));
  painter.drawRoundedRect(tile.rect(), 12, 12);
  QFont font = painter.font();
  font.setPixelSize(42);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(tile.rect(), Qt::AlignCenter, QStringLiteral("青"));
  return QIcon(tile);
}

}  // namespace

int main(int argc, char** argv) {
  qinghe::RemoveTemporaryFilesOnSignal();
  QApplication application(argc, argv);
  qinghe::IntegrateWithDesktop(application);
  // The program's name; a display name would be appended to every window caption.
  QApplication::setApplicationName(QStringLiteral("青禾分割器"));
  QApplication::setApplicationVersion(QString::fromLatin1(qinghe::kShortVersion));
  // With the application name, where the settings live: ~/.config/qinghe/.
  QApplication::setOrganizationName(QStringLiteral("qinghe"));
  QApplication::setWindowIcon(ProgramIcon());
  qinghe::MainWindow window;
  window.show();
  // Files named on the command line (the desktop entry passes those a file manager opens with
  // the program) open once the window is up.
  const QStringList files = QApplication::arguments().mid(1);
  if (!files.isEmpty())
    QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
  return QApplication::exec();
}
