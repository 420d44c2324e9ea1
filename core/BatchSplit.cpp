#include "BatchSplit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileIo.h"
#include "SizeSplit.h"

namespace qinghe {
namespace {

// Why a file has no size to cut by: it is missing or a folder, or it cannot be opened.
Status NoSize(const std::filesystem::path& file) {
  struct stat info {};
  const bool found = ::stat(file.c_str(), &info) == 0;
  if ((!found && (errno == ENOENT || errno == ENOTDIR)) || (found && S_ISDIR(info.st_mode))) {
    return Status::Refusal(file, kSourceMissing + file.string());
  }
  int error = errno;
  if (found) {  // no blocking on a fifo: it is refused as not a regular file
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    error = fd < 0 ? errno : EINVAL;
    if (fd >= 0) ::close(fd);
  }
  return Status::ReadError(file, error);
}

// The refusal of a plan for one file, naming the file.
Status RefusalFor(const std::filesystem::path& file, SplitRefusal refusal) {
  const char* reason = kPartSizeInvalid;  // options that were not checked
  if (refusal == SplitRefusal::FileTooBig) reason = kSourceTooBig;
  if (refusal == SplitRefusal::PartNotSmaller) reason = kPartTooLarge;
  return Status::Refusal(file, reason + file.string());
}

Status SplitIntoOwnFolder(const std::filesystem::path& file, const std::filesystem::path& folder,
                          const SplitRequest& options) try {
  const std::filesystem::path own = MakeSourceFolder(file, folder);
  const std::int64_t size = FileSize(file);
  if (size < 0) return NoSize(file);
  const SplitPlan plan = PlanPartSize(options, size);
  if (plan.refusal) return RefusalFor(file, *plan.refusal);
  return SplitFile(file, static_cast<std::uint64_t>(plan.partSize), own);
} catch (...) {
  return Status::FromCurrentException(Status::Action::Write, file);
}

}  // namespace

BatchResult SplitBatch(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& folder, const SplitRequest& options,
                       const BatchObserver& observer) {
  BatchResult result;
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (observer.stopRequested && observer.stopRequested()) {
      result.stopped = true;
      break;
    }
    if (observer.progress) observer.progress(index);
    Status status = SplitIntoOwnFolder(files[index], folder, options);
    if (!status.ok()) result.failures.push_back(std::move(status));
  }
  return result;
}

std::string BatchFailureMessage(const std::vector<Status>& failures, std::size_t shown) {
  std::string message = "以下文件分割失败：";
  for (std::size_t i = 0; i < failures.size() && i < shown; ++i) {
    message.append("\n").append(failures[i].Message());
  }
  if (failures.size() > shown) {
    message.append("\n……另有 ").append(std::to_string(failures.size() - shown)).append(" 个文件");
  }
  return message;
}

}  // namespace qinghe
