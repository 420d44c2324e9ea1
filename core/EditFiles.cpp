#include "EditFiles.h"

#include "Messages.h"

namespace qinghe {

Status EditEachFile(const std::vector<std::filesystem::path>& files,
                    const std::function<Status(const std::filesystem::path&)>& edit) {
  if (files.empty()) return Status::Refusal({}, messages::kAddFilesFirst);
  for (const auto& file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    if (Status status = edit(file); !status.ok()) return status;
  }
  return {};
}

}  // namespace qinghe
