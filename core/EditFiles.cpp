#include "EditFiles.h"

namespace qinghe {

FileOutcome EditEachFile(const std::vector<std::filesystem::path>& files,
                         const std::function<FileOutcome(const std::filesystem::path&)>& edit) {
  for (const auto& file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    if (auto failure = edit(file)) return failure;
  }
  return std::nullopt;
}

}  // namespace qinghe
