// Putting lines of text before and after the text of files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "EditFiles.h"
#include "Progress.h"
#include "TextLines.h"

namespace qinghe {

// The lines of start each with CR LF, the lines of the text each with CR LF (the line
// rules), then the lines of end separated by CR LF, with no line end after the last of them.
// start and end are texts as typed, their lines taken by the line rules; all three are in
// one encoding. The text arrives in pieces, as a file is read.
class TextAdder : public TextEdit {
 public:
  TextAdder(std::string_view start, std::string_view end);

  void Begin(const TextSink& sink) override;
  void Append(std::string_view piece, const TextSink& sink) override;
  void Finish(const TextSink& sink) override;

 private:
  std::string start_;  // as written before the text
  std::string end_;    // as written after it
  LineNormalizer lines_;
  std::string buffer_;
};

// TextAdder over a whole text.
std::string AddText(std::string_view text, std::string_view start, std::string_view end);

// Adds to every listed file (EditEachFile); start and end are typed texts (UTF-8).
EditedFiles AddToFiles(const std::vector<std::filesystem::path>& files, std::string_view start,
                       std::string_view end, const ProgressFn& progress = {});

}  // namespace qinghe
