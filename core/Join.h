// The join of several files into one: their bytes in the order given, nothing between
// them and nothing converted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "Status.h"

namespace qinghe {

// The check made before an output is asked for: a join takes two files or more.
Status CheckJoinCount(std::size_t count);

// Writes the bytes of inputs, one after the other, to output. The output is built beside
// its target and takes its place only after every input was read: an output that is also
// one of the inputs is joined from its old content, and a failure leaves any existing
// output untouched. Memory stays the same whatever the sizes of the inputs.
Status JoinFiles(const std::vector<std::filesystem::path>& inputs,
                 const std::filesystem::path& output);

}  // namespace qinghe
