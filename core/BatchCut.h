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
#include "UCommonCut.h"

struct TBatchResult {
  std::vector<TCutFailure> failures;  // the files that were not cut whole, in list order
  bool stopped = false;               // a stop request ended the batch before its last file
};

struct TBatchObserver {
  // Called before the file at index is cut.
  std::function<void(std::size_t index)> progress;
  // Asked before each file; true ends the batch there.
  std::function<bool()> stopRequested;
};

// Makes outDir/<base name> for file and cuts file into it. The part size comes from the
// options (by count, from this file's size), with the checks of the normal split: a missing,
// unreadable, too small or too big file fails with its reason.
TCutOutcome CutIntoOwnFolder(const std::filesystem::path& file, const std::filesystem::path& outDir,
                             const TSplitRequest& options);

// Cuts every file in list order; the options are checked beforehand (CheckSplitOption).
TBatchResult BatchCut(const std::vector<std::filesystem::path>& files,
                      const std::filesystem::path& outDir, const TSplitRequest& options,
                      const TBatchObserver& observer = {});

// The message for files that failed: a heading, then one reason per file, at most shown of
// them followed by how many more there are.
std::string BatchFailureMessage(const std::vector<TCutFailure>& failures,
                                std::size_t shown = std::numeric_limits<std::size_t>::max());
