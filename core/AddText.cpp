#include "AddText.h"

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

FileOutcome AddToFile(const std::filesystem::path& file,
                      const std::vector<std::string_view>& startLines,
                      const std::vector<std::string_view>& endLines) {
  std::string content;
  if (auto failure = ReadWholeFile(file, content)) return failure;
  return ReplaceFileContent(file, AddText(content, startLines, endLines));
}

}  // namespace qinghe
