// Putting lines of text before and after the content of a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Status.h"

namespace qinghe {

// The start lines each with CR LF, the lines of content each with CR LF (the line rules),
// then the end lines separated by CR LF, with no line end after the last of them.
std::string AddText(std::string_view content, const std::vector<std::string_view>& startLines,
                    const std::vector<std::string_view>& endLines);

// Rewrites file with AddText applied to its content, through a temporary file.
Status AddToFile(const std::filesystem::path& file, const std::vector<std::string_view>& startLines,
                 const std::vector<std::string_view>& endLines);

// AddToFile for every listed file (EditEachFile); start and end are the texts as typed,
// their lines taken by the line rules.
Status AddToFiles(const std::vector<std::filesystem::path>& files, std::string_view start,
                  std::string_view end);

}  // namespace qinghe
