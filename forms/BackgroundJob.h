// Runs a long job off the user-interface thread. The window keeps painting while it runs;
// once the job has lasted about half a second, a modal progress dialog shows how far it
// is and offers "取消", which asks the job to stop. The call returns when the job has
// ended, so a dialog reads the job's result right after it, as it would after a direct call.
#pragma once

#include <QString>
#include <functional>

#include "Progress.h"

class QWidget;

namespace qinghe {

// How long a job runs before its progress shows.
inline constexpr int kProgressDelayMs = 500;

// Runs job on a thread of its own, handing it the progress function to pass to the engine;
// label says what is being done ("正在分割…"). Returns false when the user asked it to stop.
// User input to the program's windows is held back until the job ends.
bool RunInBackground(QWidget* parent, const QString& label,
                     const std::function<void(const ProgressFn&)>& job);

}  // namespace qinghe
