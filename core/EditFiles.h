// The run of an in-place edit over a list of files, shared by replace and add text.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "Status.h"

namespace qinghe {

// Calls edit for every listed path that names an existing file, top to bottom; paths
// without a file are passed over. The first failure ends the run and is returned: the
// files before it stay edited, the ones after it are not touched.
// An empty list is refused with "请先添加文件！".
Status EditEachFile(const std::vector<std::filesystem::path>& files,
                    const std::function<Status(const std::filesystem::path&)>& edit);

}  // namespace qinghe
