/*
 * Each routine hands its work to TDesktop::Current(); a folder is made into a URL with
 * fromLocalFile, so a local path is not read as a web address.
 */
#include "UUtilsDesktop.h"

#include <QUrl>

#include "Contacts.h"
#include "Desktop.h"

QString TUtilsDesktop::BrowseForFolder(QWidget* owner, const QString& title) {
  return TDesktop::Current().PickFolder(owner, title);
}

void TUtilsDesktop::OpenFolder(const QString& folder) {
  TDesktop::Current().Open(QUrl::fromLocalFile(folder));
}

void TUtilsDesktop::OpenUrl(const QString& address) {
  TDesktop::Current().Open(QUrl(address));
}

void TUtilsDesktop::OpenHomePage() {
  OpenUrl(contacts::kHomePageUrl);
}
