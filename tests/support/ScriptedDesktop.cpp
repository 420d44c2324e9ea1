/*
 * Installs itself in place of the current desktop for its lifetime and records each message,
 * question, picker title and opened address, answering pickers and questions from queues the test
 * fills. WhenModalShown polls every 10 ms for a newly shown modal and hands it to an action.
 * OpenedBy uses it to name and close the dialog a command opens. TabChain follows the focus along
 * Tab presses.
 */
#include "ScriptedDesktop.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Install hands back the desktop that was in place, which the destructor puts back, so nested
// scripted desktops must end in the reverse order of their creation.
ScriptedDesktop::ScriptedDesktop() : previous_(qinghe::Desktop::Install(this)) {}

ScriptedDesktop::~ScriptedDesktop() {
  qinghe::Desktop::Install(previous_);
}

void ScriptedDesktop::Message(QWidget* parent, const QString& text, Icon icon) {
  shown.append({text, icon, false, parent});
  if (onShown) onShown(shown.last());
}

bool ScriptedDesktop::Ask(QWidget* parent, const QString& text) {
  shown.append({text, Icon::Information, true, parent});
  if (onShown) onShown(shown.last());
  return answers.isEmpty() ? false : answers.dequeue();
}

QString ScriptedDesktop::OpenFile(QWidget*, const QString& title) {
  pickerTitles.append(title);
  return openFiles.isEmpty() ? QString() : openFiles.dequeue();
}

QStringList ScriptedDesktop::OpenFiles(QWidget*, const QString& title) {
  pickerTitles.append(title);
  return openManies.isEmpty() ? QStringList() : openManies.dequeue();
}

QString ScriptedDesktop::SaveFile(QWidget*, const QString& title) {
  pickerTitles.append(title);
  return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
}

QString ScriptedDesktop::PickFolder(QWidget*, const QString& title) {
  pickerTitles.append(title);
  return folders.isEmpty() ? QString() : folders.dequeue();
}

void ScriptedDesktop::Open(const QUrl& url) {
  opened.append(url);
}

QString OpenedBy(const std::function<void()>& command, bool* mainBlocked) {
  QString opened;
  // The watcher is set before command runs, because a dialog opened with exec() blocks command
  // until it closes; closing it here lets command return.
  WhenModalShown([&](QWidget* modal) {
    opened = QString::fromLatin1(modal->metaObject()->className());
    if (mainBlocked) *mainBlocked = modal->isModal();
    modal->close();
  });
  command();
  return opened;
}

QList<QWidget*> TabChain(QWidget* first, int presses) {
  QList<QWidget*> chain;
  first->setFocus();
  for (int i = 0; i < presses; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    chain.append(QApplication::focusWidget());
  }
  return chain;
}

void WhenModalShown(std::function<void(QWidget* modal)> action) {
  // The modal that is current now is not the one awaited; wait for a new one.
  QWidget* before = QApplication::activeModalWidget();
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, before, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before || !modal->isVisible()) return;
    // The progress of a background job that outlasts its delay (a slow machine) is not the
    // dialog awaited.
    if (modal->objectName() == QStringLiteral("BackgroundJobProgress")) return;
    // Stopped before action runs, so a nested event loop that action starts cannot fire this timer
    // again; deleteLater frees the timer once control is back in the event loop.
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}
