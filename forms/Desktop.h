// The one seam between the dialogs and the desktop: message boxes, questions, file and
// folder pickers, opening addresses or folders, and the settings kept between runs. The
// program uses QtDesktop; the dialog tests install a scripted one that answers pickers,
// records what was shown and keeps its settings in a folder of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QSettings;
class QWidget;

namespace qinghe {

class Status;

class Desktop {
 public:
  // The icons of the message box: none, warning and information.
  enum class Icon { None, Warning, Information };

  virtual ~Desktop() = default;

  // A message box with the caption "提示", one OK button and the icon; its text can be
  // selected and copied.
  virtual void Message(QWidget* parent, const QString& text, Icon icon) = 0;
  // A Yes/No question with the caption "提示" and the information icon; true on Yes.
  virtual bool Ask(QWidget* parent, const QString& text) = 0;
  // Pickers with the filters "文本文档(*.txt)" and "所有文件(*)"; an empty answer means
  // cancelled. Each kind of picker starts in the folder where the last one was left. The
  // save picker adds ".txt" to a name typed without extension and asks before it names an
  // existing file.
  virtual QString OpenFile(QWidget* parent, const QString& title) = 0;
  virtual QStringList OpenFiles(QWidget* parent, const QString& title) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& title) = 0;
  virtual QString PickFolder(QWidget* parent, const QString& title) = 0;
  // Opens an address in the default browser, or a local folder in the file manager; false
  // when the desktop could not.
  virtual bool Open(const QUrl& url) = 0;
  // The user's settings, kept between runs.
  virtual std::unique_ptr<QSettings> Settings() = 0;

  // The desktop in use; QtDesktop unless another was installed.
  static Desktop& Current();
  // Installs desktop (not owned) and returns the one it replaces; nullptr restores QtDesktop.
  static Desktop* Install(Desktop* desktop);
};

// The real desktop through QMessageBox, QFileDialog, QDesktopServices and QSettings (with
// the organisation and application names that main() sets).
class QtDesktop : public Desktop {
 public:
  void Message(QWidget* parent, const QString& text, Icon icon) override;
  bool Ask(QWidget* parent, const QString& text) override;
  QString OpenFile(QWidget* parent, const QString& title) override;
  QStringList OpenFiles(QWidget* parent, const QString& title) override;
  QString SaveFile(QWidget* parent, const QString& title) override;
  QString PickFolder(QWidget* parent, const QString& title) override;
  bool Open(const QUrl& url) override;
  std::unique_ptr<QSettings> Settings() override;
};

// The shared uses of the current desktop; none runs a shell command.

// A failure as a warning that names the file and the reason.
void ShowFailure(QWidget* parent, const Status& status);
// The output-folder picker, titled "请选择输出目录"; empty when the user cancelled.
QString PickOutputFolder(QWidget* parent);
// Open a folder or an address; when the desktop cannot, a warning over the active window
// shows the path or the address for the user to copy.
void OpenFolder(const QString& folder);
void OpenUrl(const QString& address);

}  // namespace qinghe
