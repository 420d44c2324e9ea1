/*
 * Keeps picker folders and dialog widget states in QSettings. Each kind of picker has its own
 * folder key. KeepBetweenRuns restores the widgets from a settings group when a dialog is built
 * and writes their states back to that group in the dialog's finished handler.
 */
#include "Settings.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <vector>

#include "Desktop.h"

namespace qinghe {
namespace {

QString FolderKey(Picker picker) {
  switch (picker) {
    case Picker::OpenFile: return QStringLiteral("folders/open");
    case Picker::SaveFile: return QStringLiteral("folders/save");
    case Picker::Folder: break;
  }
  // Picker::Folder breaks out of the switch to reach this key.
  return QStringLiteral("folders/output");
}

QVariant StateOf(const QWidget* widget) {
  // A widget that is neither a line edit nor a button is stored as an invalid QVariant.
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->isChecked();
  }
  return QVariant();
}

void Restore(QWidget* widget, const QVariant& state) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(state.toString());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setChecked(state.toBool());
}

}  // namespace

QString LastFolder(QSettings& settings, Picker picker) {
  const QString folder = settings.value(FolderKey(picker)).toString();
  // A stored folder that no longer exists as a directory reads as empty, the same as one never
  // stored.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolder(QSettings& settings, Picker picker, const QString& folder) {
  settings.setValue(FolderKey(picker), folder);
}

void KeepBetweenRuns(QDialog* dialog, const QString& group,
                     std::initializer_list<KeptWidget> widgets) {
  const auto settings = Desktop::Current().Settings();
  settings->beginGroup(group);
  for (const KeptWidget& kept : widgets) {
    const QVariant state = settings->value(QString::fromLatin1(kept.key));
    // A key never stored gives an invalid variant and leaves the widget's default in place.
    if (state.isValid()) Restore(kept.widget, state);
  }
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [group, kept = std::vector<KeptWidget>(widgets)] {
                     // Settings are opened again when the dialog finishes instead of holding the
                     // ones used for restoring.
                     const auto settings = Desktop::Current().Settings();
                     settings->beginGroup(group);
                     for (const KeptWidget& widget : kept) {
                       settings->setValue(QString::fromLatin1(widget.key), StateOf(widget.widget));
                     }
                   });
}

}  // namespace qinghe
