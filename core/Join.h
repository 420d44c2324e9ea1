// The join of several files into one: their bytes in the order given, nothing between
// them and nothing converted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "Progress.h"
#include "Status.h"

namespace qinghe {

// The check made before an output is asked for: a join takes two files or more.
Status CheckJoinCount(std::size_t count);

// Writes the bytes of inputs, one after the other, to output. The output is built beside
// its target and takes its place only after every input was read: an output that is also
// one of the inputs is joined from its old content, and a failure or a stop asked through
// progress (bytes of all inputs) leaves any existing output untouched. An output that is
// there but is no regular file (a fifo, a device) is refused before anything is read; a
// symbolic link gets its file replaced. Memory stays the same whatever the sizes of the
// inputs.
Status JoinFiles(const std::vector<std::filesystem::path>& inputs,
                 const std::filesystem::path& output, const ProgressFn& progress = {});

}  // namespace qinghe
