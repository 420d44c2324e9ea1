// What makes the program at home in a Linux desktop session.
#pragma once

class QApplication;
class QCoreApplication;

namespace qinghe {

// Loads Qt's own Chinese texts (standard buttons, file pickers, context menus) from Qt's
// translations folder, whatever the session's language: every other text of the program is
// Chinese. False when the translation is not installed; Qt's texts then stay English.
bool LoadQtTranslation(QCoreApplication& application);

// Qt's texts in Chinese, and every window tied to the installed menu entry so that a Wayland
// desktop shows the entry's name and icon for it.
void IntegrateWithDesktop(QApplication& application);

}  // namespace qinghe
