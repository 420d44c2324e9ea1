// The size split: cuts a text file into numbered parts of a fixed byte size, ending a part
// early wherever the cut would separate the bytes of a character: in GBK (and Big5) one byte
// early after an odd run of bytes that could each lead a double-byte character; in UTF-8 and
// GB18030 before the character that the cut would separate. UTF-16 files are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "Progress.h"
#include "Status.h"

namespace qinghe {

// The reasons a cut refuses a source, each followed by the source's path.
inline constexpr char kSourceMissing[] = "文件不存在：";
inline constexpr char kPartSizeInvalid[] = "分割大小无效：";
inline constexpr char kSourceTooBig[] = "文件太大(>4GB)：";
inline constexpr char kPartTooLarge[] = "分割大小大于文件大小,不能分割：";
inline constexpr char kNoMemoryToSplit[] = "内存不足，无法分割：";
// ... followed by the part's path: a part whose name is a link to the source.
inline constexpr char kPartIsSource[] = "分割后的文件会覆盖原文件，不能分割：";

// Sources of this size and more are refused rather than cut in part.
inline constexpr std::uint64_t kMaxSplitSource = std::uint64_t{1} << 32;

// A source of this size and this many parts or more is copied in a few lanes at once (one a
// core, parts being separate files); a smaller one part after part.
inline constexpr std::uint64_t kLaneSplitMinSource = 16 << 20;
inline constexpr std::uint64_t kLaneSplitMinParts = 4;

struct SplitResult {
  Status status;
  std::int64_t partsWritten = 0;  // whole parts on disk, also after a failure or a stop
};

// Writes the parts of source into the existing folder. Succeeds when every byte of the source
// went into a part. A refusal (no such file, no regular file, no part size, UTF-16, 4 GiB or
// more, a part size beyond the source, a part name that is a link to the source) writes
// nothing; a part that cannot be written stops the cut with its failure, the parts before it
// staying. A stop asked through progress (bytes of the source in parts, whole or under way;
// called from one thread at a time, not always the caller's) stops the cut. After a failure
// or a stop the folder holds parts 1..partsWritten of this cut: a part this cut emptied and did
// not finish, or finished above one that is not whole, is removed.
SplitResult SplitFile(const std::filesystem::path& source, std::uint64_t partSize,
                      const std::filesystem::path& folder, const ProgressFn& progress = {});

// The checks SplitFile makes of the source before it cuts: the reason it would refuse the
// file whatever the part size, or success.
Status CheckSplitSource(const std::filesystem::path& source);

// folder + "/" + base name + number as "%.2d" + extension: novel.txt gives novel01.txt.
std::filesystem::path PartFileName(const std::filesystem::path& source,
                                   const std::filesystem::path& folder, std::int64_t number);

// The base name of a file: its name less the extension (from the last dot on).
std::string BaseName(const std::filesystem::path& file);

// How many bytes of a GBK chunk go into its part: one less when the chunk ends in an odd run
// of bytes that could each lead a double-byte character, so that the last of them, which
// then does lead one, starts the next part.
std::size_t PartLength(std::string_view chunk);

}  // namespace qinghe
