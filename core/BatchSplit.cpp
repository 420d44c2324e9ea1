/*
 * Cuts each file of a list into its own folder, with the folders named up front so that equal base
 * names do not collide. SplitIntoOwnFolder checks the source, its size and the planned part size
 * before it makes the folder and splits, turning each failure or exception into a Status.
 * SplitBatch drives it over the list with the observer's stop and progress, and
 * BatchFailureMessage lists the failures.
 */
#include "BatchSplit.h"

#include <cerrno>
#include <set>
#include <system_error>

#include "FileIo.h"
#include "SizeSplit.h"

namespace qinghe {
namespace {

// The refusal of a plan for one file, naming the file.
Status RefusalFor(const std::filesystem::path& file, SplitRefusal refusal) {
  const char* reason = kPartSizeInvalid;  // options that were not checked
  if (refusal == SplitRefusal::FileTooBig) reason = kSourceTooBig;
  if (refusal == SplitRefusal::PartNotSmaller) reason = kPartTooLarge;
  return Status::Refusal(file, reason + file.string());
}

Status SplitIntoOwnFolder(const std::filesystem::path& file, const std::filesystem::path& own,
                          const SplitRequest& options) try {
  if (Status checked = CheckSplitSource(file); !checked.ok()) return checked;
  const std::int64_t size = FileSize(file);
  if (size < 0) return Status::ReadError(file, errno);
  const SplitPlan plan = PlanPartSize(options, size);
  if (plan.refusal) return RefusalFor(file, *plan.refusal);
  std::error_code error;
  // The folder is made only after the checks pass, so a refused file leaves no folder. The
  // error_code form reports a failure instead of throwing, and a folder that already exists is no
  // error.
  std::filesystem::create_directories(own, error);
  if (error) return Status::WriteError(own, error.value());
  return SplitFile(file, static_cast<std::uint64_t>(plan.partSize), own).status;
} catch (...) {
  return Status::FromCurrentException(Status::Action::Write, file);
}

}  // namespace

std::vector<std::filesystem::path> BatchFolders(const std::vector<std::filesystem::path>& files,
                                                const std::filesystem::path& parent) {
  std::vector<std::filesystem::path> folders;
  std::set<std::string> taken;
  for (const auto& file : files) {
    const std::string base = BaseName(file);
    std::string name = base;
    // insert fails when the name is taken, so the next number is tried: files x, x and x(2) get x,
    // x(2) and then x(2)(2), since x(2) is already in use.
    for (int n = 2; !taken.insert(name).second; ++n) name = base + "(" + std::to_string(n) + ")";
    folders.push_back(parent.string() + "/" + name);
  }
  return folders;
}

BatchResult SplitBatch(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& folder, const SplitRequest& options,
                       const BatchObserver& observer) try {
  // The folders come from the whole list before any cut, so a file's folder does not depend on
  // which earlier files failed or on a stop.
  const std::vector<std::filesystem::path> folders = BatchFolders(files, folder);
  BatchResult result;
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (observer.stopRequested && observer.stopRequested()) {
      result.stopped = true;
      break;
    }
    if (observer.progress) observer.progress(index);
    Status status = SplitIntoOwnFolder(files[index], folders[index], options);
    if (!status.ok()) result.failures.push_back(std::move(status));
  }
  return result;
} catch (...) {  // no memory for the list of folders
  return {{Status::FromCurrentException(Status::Action::Write, folder)}, false};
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
