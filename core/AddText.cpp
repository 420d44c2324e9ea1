/*
 * Wraps a text in lines before and after it, with line ends made CR LF, taking the text piece by
 * piece. Begin writes start, each Append passes the normalized piece on, and Finish flushes what
 * is left and writes end. AddText runs those three steps into one string, and AddToFiles runs them
 * over files through EditEachFile.
 */
#include "AddText.h"

#include <memory>

namespace qinghe {

TextAdder::TextAdder(std::string_view start, std::string_view end) {
  // Each start line gets its own CR LF, while the end lines are joined by CR LF with none after
  // the last, so end lines "x" and "y" give "x\r\ny".
  AppendLinesCrLf(SplitLines(start), start_);
  const auto endLines = SplitLines(end);
  for (size_t i = 0; i < endLines.size(); ++i) {
    if (i > 0) end_.append("\r\n");
    end_.append(endLines[i]);
  }
}

void TextAdder::Begin(const TextSink& sink) {
  if (!start_.empty()) sink(start_);
}

void TextAdder::Append(std::string_view piece, const TextSink& sink) {
  lines_.Append(piece, buffer_);
  if (!buffer_.empty()) sink(buffer_);
  buffer_.clear();
}

void TextAdder::Finish(const TextSink& sink) {
  lines_.Finish(buffer_);
  buffer_.append(end_);
  if (!buffer_.empty()) sink(buffer_);
  buffer_.clear();
}

std::string AddText(std::string_view text, std::string_view start, std::string_view end) {
  std::string result;
  const TextSink sink = [&result](std::string_view piece) { result.append(piece); };
  TextAdder adder(start, end);
  adder.Begin(sink);
  adder.Append(text, sink);
  adder.Finish(sink);
  return result;
}

EditedFiles AddToFiles(const std::vector<std::filesystem::path>& files, std::string_view start,
                       std::string_view end, const ProgressFn& progress) {
  const auto makeAdder = [](TextEncoding, const std::vector<std::string>& texts) {
    // texts holds start and end in the order passed to EditEachFile below; the encoding argument
    // is not used.
    return std::make_unique<TextAdder>(texts[0], texts[1]);
  };
  return EditEachFile(files, {start, end}, makeAdder, progress);
}

}  // namespace qinghe
