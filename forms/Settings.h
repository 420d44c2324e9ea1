// What the program keeps between runs, in the settings of the current desktop
// (Desktop::Settings): the folder each kind of picker was last left in and dialog options.
#pragma once

#include <QString>
#include <initializer_list>

class QDialog;
class QSettings;
class QWidget;

namespace qinghe {

// The kinds of picker; each starts where the last one of its kind was left.
enum class Picker { OpenFile, SaveFile, Folder };

// The folder remembered for picker; empty when there is none or it is gone.
QString LastFolder(QSettings& settings, Picker picker);
void RememberFolder(QSettings& settings, Picker picker, const QString& folder);

// A widget whose state survives a restart, under key in its dialog's group.
struct KeptWidget {
  const char* key;
  QWidget* widget;  // a QLineEdit (its text) or a checkable button (checked or not)
};

// Gives each widget the state stored for it, if any, and stores the states again whenever
// dialog closes. A radio button restored as checked unchecks the others of its group.
void KeepBetweenRuns(QDialog* dialog, const QString& group,
                     std::initializer_list<KeptWidget> widgets);

}  // namespace qinghe
