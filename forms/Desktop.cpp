/*
 * Provides the Qt implementation of Desktop and the helpers built on whichever desktop is current.
 * Current returns the desktop set by Install, or a static QtDesktop when none is set. The pickers
 * read their start folder from settings and write back the folder of the user's choice, with each
 * picker kind kept apart; every settings access makes a fresh QSettings. The helpers fall back to
 * a copyable warning when the desktop cannot open a path or address.
 */
#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <utility>

#include "Settings.h"
#include "Status.h"

namespace qinghe {
namespace {

const QString kCaption = QStringLiteral("提示");
const QString kFilters = QStringLiteral("文本文档(*.txt);;所有文件(*)");

// A function-local static, so the installed pointer starts null and Install and Current share one
// slot whatever the order of static initialisation.
Desktop*& Installed() {
  static Desktop* desktop = nullptr;
  return desktop;
}

QMessageBox::Icon ToQt(Desktop::Icon icon) {
  switch (icon) {
    case Desktop::Icon::Warning: return QMessageBox::Warning;
    case Desktop::Icon::Information: return QMessageBox::Information;
    case Desktop::Icon::None: break;
  }
  // None, and any value outside the enum, give a box without an icon.
  return QMessageBox::NoIcon;
}

// Where a picker of this kind starts, and what it remembers when the user chose path.
QString StartFolder(Desktop& desktop, Picker picker) {
  // The returned settings object lives until the end of this statement, which is long enough for
  // LastFolder to read it.
  return LastFolder(*desktop.Settings(), picker);
}
void RememberChoice(Desktop& desktop, Picker picker, const QString& path) {
  if (path.isEmpty()) return;
  // A folder picker remembers the folder itself, while the file pickers remember the folder that
  // holds the chosen file; for example, /data/a.txt gives /data.
  const QString folder = picker == Picker::Folder ? path : QFileInfo(path).absolutePath();
  RememberFolder(*desktop.Settings(), picker, folder);
}

// The window a message without a given parent belongs to.
QWidget* ActiveWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  // This may still be null when the application has no active window, and the message box then has
  // no parent.
  return modal ? modal : QApplication::activeWindow();
}

}  // namespace

Desktop& Desktop::Current() {
  static QtDesktop qt;
  return Installed() ? *Installed() : qt;
}

Desktop* Desktop::Install(Desktop* desktop) {
  return std::exchange(Installed(), desktop);
}

void QtDesktop::Message(QWidget* parent, const QString& text, Icon icon) {
  QMessageBox box(ToQt(icon), kCaption, text, QMessageBox::Ok, parent);
  // Paths and reasons can be copied, for a search or a mail.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

bool QtDesktop::Ask(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, kCaption, text, QMessageBox::Yes | QMessageBox::No,
                  parent);
  return box.exec() == QMessageBox::Yes;
}

QString QtDesktop::OpenFile(QWidget* parent, const QString& title) {
  const QString file =
      QFileDialog::getOpenFileName(parent, title, StartFolder(*this, Picker::OpenFile), kFilters);
  RememberChoice(*this, Picker::OpenFile, file);
  return file;
}

QStringList QtDesktop::OpenFiles(QWidget* parent, const QString& title) {
  const QStringList files =
      QFileDialog::getOpenFileNames(parent, title, StartFolder(*this, Picker::OpenFile), kFilters);
  // The folder of the first chosen file is the one remembered.
  if (!files.isEmpty()) RememberChoice(*this, Picker::OpenFile, files.first());
  return files;
}

QString QtDesktop::SaveFile(QWidget* parent, const QString& title) {
  // A dialog object is used, rather than the static helper, so that the default suffix can be set
  // before it opens.
  QFileDialog picker(parent, title, StartFolder(*this, Picker::SaveFile), kFilters);
  picker.setAcceptMode(QFileDialog::AcceptSave);
  // Added to the typed name before the picker looks for an existing file, so that the
  // question about replacing it is asked for the file that will be written.
  picker.setDefaultSuffix(QStringLiteral("txt"));
  if (picker.exec() != QDialog::Accepted) return QString();
  // value(0) gives an empty string if nothing was selected, the same answer as a cancel.
  const QString file = picker.selectedFiles().value(0);
  RememberChoice(*this, Picker::SaveFile, file);
  return file;
}

QString QtDesktop::PickFolder(QWidget* parent, const QString& title) {
  const QString folder =
      QFileDialog::getExistingDirectory(parent, title, StartFolder(*this, Picker::Folder));
  RememberChoice(*this, Picker::Folder, folder);
  return folder;
}

bool QtDesktop::Open(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

std::unique_ptr<QSettings> QtDesktop::Settings() {
  return std::make_unique<QSettings>();
}

void ShowFailure(QWidget* parent, const Status& status) {
  Desktop::Current().Message(parent, QString::fromStdString(status.Message()),
                             Desktop::Icon::Warning);
}

QString PickOutputFolder(QWidget* parent) {
  return Desktop::Current().PickFolder(parent, QStringLiteral("请选择输出目录"));
}

void OpenFolder(const QString& folder) {
  Desktop& desktop = Desktop::Current();
  if (desktop.Open(QUrl::fromLocalFile(folder))) return;
  desktop.Message(ActiveWindow(), QStringLiteral("无法打开目录，请手动打开：\n") + folder,
                  Desktop::Icon::Warning);
}

void OpenUrl(const QString& address) {
  Desktop& desktop = Desktop::Current();
  if (desktop.Open(QUrl(address))) return;
  desktop.Message(ActiveWindow(),
                  QStringLiteral("无法打开网页，请复制网址到浏览器中打开：\n") + address,
                  Desktop::Icon::Warning);
}

}  // namespace qinghe
