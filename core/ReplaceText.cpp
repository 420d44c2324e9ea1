#include "ReplaceText.h"

#include <algorithm>
#include <memory>

#include "Messages.h"
#include "TextUtil.h"

namespace qinghe {
namespace {

// A line break in either string can leave line ends that are not CR LF.
bool MayBreakLines(std::string_view find, std::string_view replaceWith) {
  constexpr std::string_view kBreakers("\r\n\0", 3);
  return find.find_first_of(kBreakers) != std::string_view::npos ||
         replaceWith.find_first_of(kBreakers) != std::string_view::npos;
}

}  // namespace

TextReplacer::TextReplacer(std::string_view find, std::string_view replaceWith,
                           TextEncoding encoding)
    : pattern_(find, encoding),
      replaceWith_(replaceWith),
      starts_(encoding),
      relines_(MayBreakLines(find, replaceWith)) {}

void TextReplacer::Append(std::string_view piece, const TextSink& sink) {
  lines_.Append(piece, text_);
  Replace(false, sink);
}

void TextReplacer::Finish(const TextSink& sink) {
  lines_.Finish(text_);
  Replace(true, sink);
  if (relines_) {
    resultLines_.Finish(relined_);
    if (!relined_.empty()) sink(relined_);
    relined_.clear();
  }
}

// Passes on text_ with its occurrences replaced, as far as no occurrence could still begin
// in it: an occurrence near the end may go on in the next piece, and whether one begins
// inside a character may depend on the bytes after it.
void TextReplacer::Replace(bool last, const TextSink& sink) {
  const std::string_view text = text_;
  const std::size_t size = text.size();
  const std::size_t hold = pattern_.empty() ? 0 : pattern_.size() - 1 + kCharacterLookahead;
  const std::size_t decided = last ? size : size - std::min(size, hold);
  std::size_t from = searchFrom_, passed = searchFrom_;
  CaselessPattern::Finder finder(pattern_, text, decided);
  for (std::size_t p; (p = finder.Next(from)) != std::string_view::npos;) {
    if (!starts_.At(text, p)) {
      from = p + 1;
      continue;
    }
    Emit(text.substr(passed, p - passed), sink);
    Emit(replaceWith_, sink);
    passed = from = p + pattern_.size();
  }
  from = std::max(from, decided);
  Emit(text.substr(passed, from - passed), sink);
  if (last) {
    text_.clear();
    searchFrom_ = 0;
    return;
  }
  // Keep the text from the character around from on: the characters before it are known.
  if (from + kCharacterLookahead <= size) starts_.At(text, from);
  const std::size_t keep = starts_.cursor();
  text_.erase(0, keep);
  starts_.Drop(keep);
  searchFrom_ = from - keep;
}

void TextReplacer::Emit(std::string_view piece, const TextSink& sink) {
  if (piece.empty()) return;
  if (!relines_) {
    sink(piece);
    return;
  }
  resultLines_.Append(piece, relined_);
  if (!relined_.empty()) sink(relined_);
  relined_.clear();
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replaceWith,
                        TextEncoding encoding) {
  std::string result;
  result.reserve(text.size() + text.size() / 32 + 2);
  const TextSink sink = [&result](std::string_view piece) { result.append(piece); };
  TextReplacer replacer(find, replaceWith, encoding);
  replacer.Append(text, sink);
  replacer.Finish(sink);
  return result;
}

Status CheckFindText(std::string_view find) {
  if (Trim(find).empty()) return Status::Refusal({}, messages::kFindTextEmpty);
  return {};
}

EditedFiles ReplaceInFiles(const std::vector<std::filesystem::path>& files, std::string_view find,
                           std::string_view replaceWith, const ProgressFn& progress) {
  if (files.empty()) return {Status::Refusal({}, messages::kAddFilesFirst)};
  if (Status checked = CheckFindText(find); !checked.ok()) return {checked};
  const auto makeReplacer = [](TextEncoding encoding, const std::vector<std::string>& texts) {
    return std::make_unique<TextReplacer>(texts[0], texts[1], encoding);
  };
  return EditEachFile(files, {Trim(find), Trim(replaceWith)}, makeReplacer, progress);
}

}  // namespace qinghe
