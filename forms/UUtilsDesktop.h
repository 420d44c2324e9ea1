// The shared routines that talk to the desktop: the output-folder picker, and opening a
// folder in the file manager or an address in the browser. All go through TDesktop and
// never run a shell command; opening never reports a failure.
#pragma once

#include <QString>

class QWidget;

class TUtilsDesktop {
 public:
  TUtilsDesktop() = delete;

  // Every output-folder picker carries this title.
  static constexpr char kBrowseTitle[] = "请选择输出目录";

  // The chosen folder, or an empty text when the user cancelled.
  static QString BrowseForFolder(QWidget* owner, const QString& title = kBrowseTitle);
  static void OpenFolder(const QString& folder);
  static void OpenUrl(const QString& address);
  static void OpenHomePage();
};
