// Saving a text file of any encoding a novel comes in as GBK or UTF-8 lines: the source is
// decoded from its encoding (detected, or chosen by the user) and written with CR LF line
// ends and no mark.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "Progress.h"
#include "Status.h"
#include "TextEncoding.h"
#include "Transcoder.h"

namespace qinghe {

// ConvertFile reads the source this many bytes at a time.
inline constexpr std::size_t kConversionChunk = 256 << 10;

// The check made before a target is asked for: an empty path, a missing file and a folder
// are "要转换的文件不存在，请重新选择!"; a device, a fifo or a socket cannot be read as a file.
Status CheckConversionSource(const std::filesystem::path& source);

// The encoding of source as the conversion reads it when none is chosen: the detection of
// its first MiB (see EncodingDetection.h). Only a regular file is read.
struct SourceEncoding {
  Status status;
  DetectedEncoding detected;
};
SourceEncoding DetectSourceEncoding(const std::filesystem::path& source);

struct ConversionSettings {
  std::optional<TextEncoding> from;  // none: detected
  ConversionTarget to = ConversionTarget::Gbk;
};

struct Conversion {
  Status status;
  TextEncoding from = TextEncoding::Gbk;  // the encoding the source was read in
  ConversionTarget to = ConversionTarget::Gbk;
  TranscodeCounts counts;  // the characters and bytes that became "?"

  // "转换成功!", followed by a line for each kind of "?" the text got, if any.
  std::string DoneMessage() const;
};

// Saves the text of source in target: decoded from settings.from after its byte-order mark
// (if it has one), encoded in settings.to, each line followed by CR LF. What the target
// cannot hold, and what is no character of the source, becomes "?" (see Transcoder.h) and is
// counted. The source is read to its end before target is replaced (through a temporary
// file), so target may be source itself. Refused, with nothing written: a source holding a
// NUL character (a byte 0, or a UTF-16 code unit 0), which no text line can carry; a source
// or an existing target that is not a regular file. progress counts the bytes read; when it
// asks to stop, target is left as it was and the status is stopped().
Conversion ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target,
                       const ConversionSettings& settings, const ProgressFn& progress = {});

}  // namespace qinghe
