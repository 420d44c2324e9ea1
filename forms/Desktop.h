// The one seam between the dialogs and the desktop: message boxes, questions, file and
// folder pickers, and opening addresses or folders. The program uses QtDesktop; the dialog
// tests install a scripted one that answers pickers and records what was shown.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace qinghe {

class Status;

class Desktop {
 public:
  // The icons of the message box: none, warning and information.
  enum class Icon { None, Warning, Information };

  virtual ~Desktop() = default;

  // A message box with the caption "提示", one OK button and the icon.
  virtual void Message(QWidget* parent, const QString& text, Icon icon) = 0;
  // A Yes/No question with the caption "提示" and the information icon; true on Yes.
  virtual bool Ask(QWidget* parent, const QString& text) = 0;
  // Pickers for text files ("文本文档(*.txt)"); an empty answer means cancelled.
  virtual QString OpenFile(QWidget* parent, const QString& title) = 0;
  virtual QStringList OpenFiles(QWidget* parent, const QString& title) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& title) = 0;
  virtual QString PickFolder(QWidget* parent, const QString& title) = 0;
  // Opens an address in the default browser, or a local folder in the file manager.
  // Failures are not reported.
  virtual void Open(const QUrl& url) = 0;

  // The desktop in use; QtDesktop unless another was installed.
  static Desktop& Current();
  // Installs desktop (not owned) and returns the one it replaces; nullptr restores QtDesktop.
  static Desktop* Install(Desktop* desktop);
};

// The real desktop through QMessageBox, QFileDialog and QDesktopServices.
class QtDesktop : public Desktop {
 public:
  void Message(QWidget* parent, const QString& text, Icon icon) override;
  bool Ask(QWidget* parent, const QString& text) override;
  QString OpenFile(QWidget* parent, const QString& title) override;
  QStringList OpenFiles(QWidget* parent, const QString& title) override;
  QString SaveFile(QWidget* parent, const QString& title) override;
  QString PickFolder(QWidget* parent, const QString& title) override;
  void Open(const QUrl& url) override;
};

// The shared uses of the current desktop; none runs a shell command, opening never reports
// a failure.

// A failure as a warning that names the file and the reason.
void ShowFailure(QWidget* parent, const Status& status);
// The output-folder picker, titled "请选择输出目录"; empty when the user cancelled.
QString PickOutputFolder(QWidget* parent);
void OpenFolder(const QString& folder);
void OpenUrl(const QString& address);

}  // namespace qinghe
