#include "AddText.h"

#include "EditFiles.h"
#include "FileIo.h"
#include "TextLines.h"

namespace qinghe {

std::string AddText(std::string_view content, const std::vector<std::string_view>& startLines,
                    const std::vector<std::string_view>& endLines) {
  std::string text;
  AppendLinesCrLf(startLines, text);
  AppendNormalizedLines(content, text);
  for (size_t i = 0; i < endLines.size(); ++i) {
    if (i > 0) text.append("\r\n");
    text.append(endLines[i]);
  }
  return text;
}

Status AddToFile(const std::filesystem::path& file, const std::vector<std::string_view>& startLines,
                 const std::vector<std::string_view>& endLines) try {
  // Locked before it is read, so that another run's edit is not lost in between.
  FileReplacement replacement(file);
  if (Status locked = replacement.Lock(); !locked.ok()) return locked;
  const FileContent read = ReadWholeFile(file);
  if (!read.status.ok()) return read.status;
  return ReplaceFileContent(replacement, AddText(read.bytes, startLines, endLines));
} catch (...) {  // no memory for the new content
  return Status::FromCurrentException(Status::Action::Write, file);
}

Status AddToFiles(const std::vector<std::filesystem::path>& files, std::string_view start,
                  std::string_view end) try {
  const auto startLines = SplitLines(start);
  const auto endLines = SplitLines(end);
  return EditEachFile(files, [&](const std::filesystem::path& file) {
    return AddToFile(file, startLines, endLines);
  });
} catch (...) {
  return Status::FromCurrentException(Status::Action::Write, {});
}

}  // namespace qinghe
