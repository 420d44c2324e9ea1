#include "UCommonCut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "UUtils.h"

namespace {

using qinghe::FileFailure;

// The file name split at its last dot: "a.b.txt" is "a.b" and ".txt"; "readme" has no
// extension; ".txt" is all extension.
std::pair<std::string, std::string> BaseAndExtension(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

// Fills buffer[filled, want) from fd; stops early only at the end of the file.
bool Fill(int fd, char* buffer, size_t& filled, size_t want) {
  while (filled < want) {
    const ssize_t n = ::read(fd, buffer + filled, want - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string TCutFailure::Message() const {
  switch (cause) {
    case Cause::NoSource: return "文件不存在：" + source.string();
    case Cause::NoPartSize: return "分割大小无效：" + source.string();
    case Cause::TooBig: return "文件太大(>4GB)：" + source.string();
    case Cause::PartTooLarge: return "分割大小大于文件大小,不能分割：" + source.string();
    case Cause::NoMemory: return "内存不足，无法分割：" + source.string();
    case Cause::Unreadable:
    case Cause::PartNotWritten: break;
  }
  return io ? io->Message() : "分割文件失败：" + source.string();
}

bool TCommonCut::CutFile(const std::filesystem::path& FileName, std::uint64_t PartSize,
                         const std::filesystem::path& OutDir) {
  return !Cut(FileName, PartSize, OutDir);
}

TCutOutcome TCommonCut::Cut(const std::filesystem::path& FileName, std::uint64_t PartSize,
                            const std::filesystem::path& OutDir) {
  auto refuse = [&](TCutFailure::Cause cause) { return TCutFailure{cause, FileName, {}}; };
  auto unreadable = [&](int error) {
    return TCutFailure{TCutFailure::Cause::Unreadable, FileName,
                       FileFailure{FileName, FileFailure::Action::Read, error}};
  };

  struct stat info {};
  if (::stat(FileName.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return refuse(TCutFailure::Cause::NoSource);
    return unreadable(errno);
  }
  if (S_ISDIR(info.st_mode)) return refuse(TCutFailure::Cause::NoSource);
  if (PartSize == 0) return refuse(TCutFailure::Cause::NoPartSize);
  // A fifo or a device has no size to cut by, and opening one could block.
  if (!S_ISREG(info.st_mode)) return unreadable(EINVAL);

  const qinghe::UniqueFd source(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0 || ::fstat(source.get(), &info) != 0) return unreadable(errno);
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  if (size >= kMaxSourceSize) return refuse(TCutFailure::Cause::TooBig);
  if (PartSize > size) return refuse(TCutFailure::Cause::PartTooLarge);
  ::posix_fadvise(source.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  // One buffer for the whole cut. A byte held back from a part stays in it as the first
  // byte of the next, so the source is read once, front to back.
  const size_t partSize = static_cast<size_t>(PartSize);
  std::unique_ptr<char[]> buffer;
  try {
    buffer = std::make_unique_for_overwrite<char[]>(partSize);
  } catch (const std::bad_alloc&) {  // a batch must go on with its next file
    return refuse(TCutFailure::Cause::NoMemory);
  }
  std::uint64_t done = 0;  // bytes in written parts
  size_t filled = 0;       // bytes in the buffer
  for (std::int64_t number = 1; done < size; ++number) {
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(partSize, size - done));
    if (!Fill(source.get(), buffer.get(), filled, want)) return unreadable(errno);
    if (filled == 0) break;  // the source shrank meanwhile
    const size_t length = PartLength({buffer.get(), filled});
    const std::filesystem::path part = PartFileName(FileName, OutDir, number);
    if (auto failure = qinghe::WriteWholeFile(part, {buffer.get(), length})) {
      return TCutFailure{TCutFailure::Cause::PartNotWritten, FileName, std::move(failure)};
    }
    done += length;
    filled -= length;
    if (filled > 0) buffer[0] = buffer[length];
  }
  return std::nullopt;
}

std::size_t TCommonCut::PartLength(std::string_view chunk) {
  const size_t n = chunk.size();
  if (n < 2 || !TUtils::IsLeadByte(static_cast<unsigned char>(chunk[n - 1]))) return n;
  size_t run = 1;
  while (run < n && TUtils::IsLeadByte(static_cast<unsigned char>(chunk[n - 1 - run]))) ++run;
  return run % 2 == 1 ? n - 1 : n;
}

std::filesystem::path TCommonCut::PartFileName(const std::filesystem::path& FileName,
                                               const std::filesystem::path& OutDir,
                                               std::int64_t Number) {
  const auto [base, extension] = BaseAndExtension(FileName);
  char number[24];
  std::snprintf(number, sizeof number, "%.2lld", static_cast<long long>(Number));
  return OutDir.string() + "/" + base + number + extension;
}

std::filesystem::path TCommonCut::MakeFileFolder(const std::filesystem::path& FileName,
                                                 const std::filesystem::path& ParentDir) {
  const std::filesystem::path folder = ParentDir.string() + "/" + BaseAndExtension(FileName).first;
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) {
    std::filesystem::create_directories(folder, ignored);
  }
  return folder;
}

bool TCommonCut::WritePartFile(const std::filesystem::path& FileName, const char* Buffer,
                               std::uint64_t ByteCount) {
  if (Buffer == nullptr || ByteCount == 0) return false;
  return !qinghe::WriteWholeFile(FileName, {Buffer, static_cast<size_t>(ByteCount)});
}
