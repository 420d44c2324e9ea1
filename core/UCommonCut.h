// The size split: cuts a text file into numbered parts of a fixed byte size, ending a part
// one byte early wherever the cut would separate the two bytes of a GBK character.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FileIo.h"

// Why a cut did not reach the end of its source.
struct TCutFailure {
  enum class Cause {
    NoSource,        // the source is not an existing file
    NoPartSize,      // the part size is 0
    Unreadable,      // the source could not be opened or read: io says why
    TooBig,          // the source has 4 GiB or more
    PartTooLarge,    // the part size is greater than the source (an empty source always)
    PartNotWritten,  // io names the part and the reason; the parts before it stay
    NoMemory,        // no memory for the buffer of one part
  };
  Cause cause = Cause::NoSource;
  std::filesystem::path source;
  std::optional<qinghe::FileFailure> io;  // for Unreadable and PartNotWritten

  // Chinese, naming the file and the reason.
  std::string Message() const;
};

// Empty when the cut reached the end of the source.
using TCutOutcome = std::optional<TCutFailure>;

class TCommonCut {
 public:
  TCommonCut() = delete;

  // Sources of this size and more are refused rather than cut in part.
  static constexpr std::uint64_t kMaxSourceSize = std::uint64_t{1} << 32;

  // Writes the parts of FileName into the existing folder OutDir; true when every byte of
  // the source went into a part. Cut gives the reason when it did not.
  static bool CutFile(const std::filesystem::path& FileName, std::uint64_t PartSize,
                      const std::filesystem::path& OutDir);
  static TCutOutcome Cut(const std::filesystem::path& FileName, std::uint64_t PartSize,
                         const std::filesystem::path& OutDir);

  // OutDir + "/" + base name + Number as "%.2d" + extension: novel.txt gives novel01.txt.
  static std::filesystem::path PartFileName(const std::filesystem::path& FileName,
                                            const std::filesystem::path& OutDir,
                                            std::int64_t Number);

  // ParentDir + "/" + base name of FileName, made with its parents when missing. A failure
  // to make it shows only when the folder is used.
  static std::filesystem::path MakeFileFolder(const std::filesystem::path& FileName,
                                              const std::filesystem::path& ParentDir);

  // Creates FileName (replacing any file of that name) holding the ByteCount bytes; false,
  // and no file made, when there is nothing to write.
  static bool WritePartFile(const std::filesystem::path& FileName, const char* Buffer,
                            std::uint64_t ByteCount);

  // How many bytes of a chunk go into its part: one less when the chunk ends in an odd run
  // of bytes that could each lead a double-byte character, so that the last of them, which
  // then does lead one, starts the next part.
  static std::size_t PartLength(std::string_view chunk);
};
