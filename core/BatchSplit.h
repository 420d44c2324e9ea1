// The batch split: every file of a list is cut with the same options into a folder of its
// own, named after the file, inside one output folder. The job runs on whichever thread
// calls it; it reports each file before cutting it and can be stopped between files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SplitPlan.h"
#include "Status.h"

namespace qinghe {

struct BatchResult {
  std::vector<Status> failures;  // the files that were not cut whole, in list order
  bool stopped = false;          // a stop request ended the batch before its last file
};

struct BatchObserver {
  // Called before the file at index is cut.
  std::function<void(std::size_t index)> progress;
  // Asked before each file; true ends the batch there.
  std::function<bool()> stopRequested;
};

// The folder of each file inside parent: parent/<its base name>; where files would share
// one, the later ones get "(2)", "(3)" ... after the name, in list order (x, x(2), x(3)).
std::vector<std::filesystem::path> BatchFolders(const std::vector<std::filesystem::path>& files,
                                                const std::filesystem::path& parent);

// Cuts every file in list order into its folder of BatchFolders, made when missing once the
// file has passed its checks. The part size comes from the options (by count, from each
// file's size), with the checks of the normal split: a missing, unreadable, too small or too
// big file fails with its reason, as does a folder that cannot be made, and the batch goes
// on. The options are checked beforehand (PlanBatchSplit).
BatchResult SplitBatch(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& folder, const SplitRequest& options,
                       const BatchObserver& observer = {});

// The message for files that failed: a heading, then one reason per file, at most shown of
// them followed by how many more there are.
std::string BatchFailureMessage(const std::vector<Status>& failures,
                                std::size_t shown = std::numeric_limits<std::size_t>::max());

}  // namespace qinghe
