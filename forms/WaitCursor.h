// The hourglass while work runs on the user-interface thread, restored on every path.
#pragma once

#include <QApplication>

namespace qinghe {

class WaitCursor {
 public:
  WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();  // one pass, so that the cursor shows
  }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace qinghe
