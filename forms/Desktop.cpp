#include "Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <utility>

#include "Status.h"

namespace qinghe {
namespace {

const QString kCaption = QStringLiteral("提示");
const QString kTextFilter = QStringLiteral("文本文档(*.txt)");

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
  return QMessageBox::NoIcon;
}

// Adds ".txt" to a name typed without an extension, as the save dialogs promise.
QString WithTextExtension(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QStringLiteral(".txt");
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
  box.exec();
}

bool QtDesktop::Ask(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, kCaption, text, QMessageBox::Yes | QMessageBox::No,
                  parent);
  return box.exec() == QMessageBox::Yes;
}

QString QtDesktop::OpenFile(QWidget* parent, const QString& title) {
  return QFileDialog::getOpenFileName(parent, title, QString(), kTextFilter);
}

QStringList QtDesktop::OpenFiles(QWidget* parent, const QString& title) {
  return QFileDialog::getOpenFileNames(parent, title, QString(), kTextFilter);
}

QString QtDesktop::SaveFile(QWidget* parent, const QString& title) {
  // Replacing an existing file is the point of these dialogs: no confirmation.
  return WithTextExtension(QFileDialog::getSaveFileName(
      parent, title, QString(), kTextFilter, nullptr, QFileDialog::DontConfirmOverwrite));
}

QString QtDesktop::PickFolder(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title);
}

void QtDesktop::Open(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

void ShowFailure(QWidget* parent, const Status& status) {
  Desktop::Current().Message(parent, QString::fromStdString(status.Message()),
                             Desktop::Icon::Warning);
}

QString PickOutputFolder(QWidget* parent) {
  return Desktop::Current().PickFolder(parent, QStringLiteral("请选择输出目录"));
}

void OpenFolder(const QString& folder) {
  Desktop::Current().Open(QUrl::fromLocalFile(folder));
}

void OpenUrl(const QString& address) {
  Desktop::Current().Open(QUrl(address));
}

}  // namespace qinghe
