// Every command opens a new instance of its dialog, modal over the window that asked, and
// reads nothing from it afterwards: each opening shows the dialog's defaults.
#pragma once

class QWidget;

namespace qinghe {

template <class Dialog>
void OpenModal(QWidget* over) {
  Dialog dialog(over);
  dialog.exec();
}

}  // namespace qinghe
