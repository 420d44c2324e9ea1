// The hourglass while work runs on the user-interface thread, restored on every path.
#pragma once

#include <QApplication>

class TWaitCursor {
 public:
  TWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();  // one pass, so that the cursor shows
  }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};
