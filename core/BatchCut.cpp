/*
 * Cuts each file of a list into its own folder under one output folder, with the part size planned
 * from that file's size. CutIntoOwnFolder turns a missing size or a refused plan into a failure
 * with its cause, before any cut. BatchCut runs it file by file, asking the observer whether to
 * stop and reporting the index before each file, and gathers the failures. BatchFailureMessage
 * lists them.
 */
#include "BatchCut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "UUtils.h"

namespace {

// Why a file has no size to cut by: it is missing or a folder, or it cannot be opened.
TCutFailure NoSize(const std::filesystem::path& file) {
  struct stat info {};
  const bool found = ::stat(file.c_str(), &info) == 0;
  if ((!found && (errno == ENOENT || errno == ENOTDIR)) || (found && S_ISDIR(info.st_mode))) {
    return {TCutFailure::Cause::NoSource, file, {}};
  }
  // errno is taken right after stat, before open can change it, so a file that stat could not
  // reach for another reason fails with stat's own error.
  int error = errno;
  if (found) {  // no blocking on a fifo: it is refused as not a regular file
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that opens yet has no size is not a regular file, so EINVAL stands as its error; a
    // failed open keeps open's own error.
    error = fd < 0 ? errno : EINVAL;
    if (fd >= 0) ::close(fd);
  }
  return {TCutFailure::Cause::Unreadable, file,
          qinghe::FileFailure{file, qinghe::FileFailure::Action::Read, error}};
}

TCutFailure::Cause CauseOf(TSplitRefusal refusal) {
  switch (refusal) {
    case TSplitRefusal::FileTooBig: return TCutFailure::Cause::TooBig;
    case TSplitRefusal::PartNotSmaller: return TCutFailure::Cause::PartTooLarge;
    default: return TCutFailure::Cause::NoPartSize;  // options that were not checked
  }
}

}  // namespace

TCutOutcome CutIntoOwnFolder(const std::filesystem::path& file, const std::filesystem::path& outDir,
                             const TSplitRequest& options) {
  const std::filesystem::path folder = TCommonCut::MakeFileFolder(file, outDir);
  const std::int64_t size = TUtils::FileSizeOf(file);
  if (size < 0) return NoSize(file);
  const TSplitPlan plan = PlanPartSize(options, size);
  if (plan.refusal) return TCutFailure{CauseOf(*plan.refusal), file, {}};
  return TCommonCut::Cut(file, static_cast<std::uint64_t>(plan.partSize), folder);
}

TBatchResult BatchCut(const std::vector<std::filesystem::path>& files,
                      const std::filesystem::path& outDir, const TSplitRequest& options,
                      const TBatchObserver& observer) {
  TBatchResult result;
  for (std::size_t index = 0; index < files.size(); ++index) {
    // The stop is asked before progress, so a stopped batch reports no index it did not cut. A
    // failing file never ends the batch.
    if (observer.stopRequested && observer.stopRequested()) {
      result.stopped = true;
      break;
    }
    if (observer.progress) observer.progress(index);
    if (auto failure = CutIntoOwnFolder(files[index], outDir, options)) {
      result.failures.push_back(std::move(*failure));
    }
  }
  return result;
}

std::string BatchFailureMessage(const std::vector<TCutFailure>& failures, std::size_t shown) {
  std::string message = "以下文件分割失败：";
  for (std::size_t i = 0; i < failures.size() && i < shown; ++i) {
    message.append("\n").append(failures[i].Message());
  }
  // With 5 failures and shown 3, three reasons are listed, then a line counting the other 2; the
  // default shown lists them all.
  if (failures.size() > shown) {
    message.append("\n……另有 ").append(std::to_string(failures.size() - shown)).append(" 个文件");
  }
  return message;
}
