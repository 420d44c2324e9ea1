// A desktop for dialog tests: pickers answer from queues the test fills, message boxes and
// questions are recorded instead of shown, opened addresses are recorded instead of opened,
// and settings live in a temporary folder of each desktop: a new dialog over the same desktop
// sees them as after a restart, a new desktop starts with none.
#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

#include "Desktop.h"

class ScriptedDesktop : public qinghe::Desktop {
 public:
  struct Shown {
    QString text;
    Icon icon = Icon::None;
    bool question = false;
    QWidget* parent = nullptr;
  };

  // Installs itself for the lifetime of the object.
  ScriptedDesktop();
  ~ScriptedDesktop() override;

  // Answers, taken in order; an empty queue answers "cancelled" (or No).
  QQueue<QString> openFiles;       // OpenFile
  QQueue<QStringList> openManies;  // OpenFiles
  QQueue<QString> saveFiles;       // SaveFile
  QQueue<QString> folders;         // PickFolder
  QQueue<bool> answers;            // Ask

  // What was shown and asked, in order.
  QList<Shown> shown;
  QStringList pickerTitles;  // the title of every picker that was asked
  QList<QUrl> opened;
  // What Open answers: false plays a desktop without a browser or file manager.
  bool openSucceeds = true;

  // Runs on every message or question, after it was recorded (to act while it is "open").
  std::function<void(const Shown&)> onShown;

  // The last message or question, or an empty one.
  Shown last() const { return shown.isEmpty() ? Shown{} : shown.last(); }

  void Message(QWidget* parent, const QString& text, Icon icon) override;
  bool Ask(QWidget* parent, const QString& text) override;
  QString OpenFile(QWidget* parent, const QString& title) override;
  QStringList OpenFiles(QWidget* parent, const QString& title) override;
  QString SaveFile(QWidget* parent, const QString& title) override;
  QString PickFolder(QWidget* parent, const QString& title) override;
  bool Open(const QUrl& url) override;
  std::unique_ptr<QSettings> Settings() override;

 private:
  qinghe::Desktop* previous_;
  QTemporaryDir settingsFolder_;
};

// The class of the dialog that command opens modally, closed right away; empty when nothing
// opened. mainBlocked, when given, tells whether that dialog was modal.
QString OpenedBy(const std::function<void()>& command, bool* mainBlocked = nullptr);

// The widgets that take the focus, one Tab press after another, starting from first.
QList<QWidget*> TabChain(QWidget* first, int presses);

// Runs action on the next modal dialog once it is shown (polls the event loop), so that a
// test can drive a dialog that another dialog opens with exec().
void WhenModalShown(std::function<void(QWidget* modal)> action);
