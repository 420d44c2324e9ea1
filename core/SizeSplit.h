// The size split: cuts a text file into numbered parts of a fixed byte size, ending a part
// one byte early wherever the cut would separate the two bytes of a GBK character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "Status.h"

namespace qinghe {

// The reasons a cut refuses a source, each followed by the source's path.
inline constexpr char kSourceMissing[] = "文件不存在：";
inline constexpr char kPartSizeInvalid[] = "分割大小无效：";
inline constexpr char kSourceTooBig[] = "文件太大(>4GB)：";
inline constexpr char kPartTooLarge[] = "分割大小大于文件大小,不能分割：";
inline constexpr char kNoMemoryToSplit[] = "内存不足，无法分割：";

// Sources of this size and more are refused rather than cut in part.
inline constexpr std::uint64_t kMaxSplitSource = std::uint64_t{1} << 32;

// Writes the parts of source into the existing folder. Succeeds when every byte of the source
// went into a part; a refusal (no such file, no part size, 4 GiB or more, a part size beyond
// the source) writes nothing, and a part that cannot be written stops the cut, the parts
// before it staying.
Status SplitFile(const std::filesystem::path& source, std::uint64_t partSize,
                 const std::filesystem::path& folder);

// folder + "/" + base name + number as "%.2d" + extension: novel.txt gives novel01.txt.
std::filesystem::path PartFileName(const std::filesystem::path& source,
                                   const std::filesystem::path& folder, std::int64_t number);

// parent + "/" + base name of source, made with its parents when missing. A failure to make
// it shows only when the folder is used.
std::filesystem::path MakeSourceFolder(const std::filesystem::path& source,
                                       const std::filesystem::path& parent);

// How many bytes of a chunk go into its part: one less when the chunk ends in an odd run
// of bytes that could each lead a double-byte character, so that the last of them, which
// then does lead one, starts the next part.
std::size_t PartLength(std::string_view chunk);

}  // namespace qinghe
