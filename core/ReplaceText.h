// Replacing one string by another in the text of files, without regard to letter case.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CaselessPattern.h"
#include "CharacterStarts.h"
#include "EditFiles.h"
#include "Progress.h"
#include "Status.h"
#include "TextEncoding.h"
#include "TextLines.h"

namespace qinghe {

// The text as lines with CR LF (the line rules), every occurrence of find replaced by
// replaceWith, and the result put through the line rules again when either string holds a
// line break. Occurrences are found without regard to case (CaselessPattern), never begin
// inside a character of the encoding, do not overlap and are taken front to back; a
// replacement is never searched again. Letters outside occurrences keep their case. An
// empty find replaces nothing. Both strings are in the text's encoding.
//
// The text arrives in pieces, as a file is read; the result is the same however it is cut.
class TextReplacer : public TextEdit {
 public:
  TextReplacer(std::string_view find, std::string_view replaceWith, TextEncoding encoding);

  void Append(std::string_view piece, const TextSink& sink) override;
  void Finish(const TextSink& sink) override;

 private:
  void Replace(bool last, const TextSink& sink);
  void Emit(std::string_view piece, const TextSink& sink);

  const CaselessPattern pattern_;
  const std::string replaceWith_;
  CharacterStarts starts_;
  LineNormalizer lines_;
  // The text in lines not passed on yet: the end of what came before (searched up to
  // searchFrom_, passed on before it) and the new piece.
  std::string text_;
  std::size_t searchFrom_ = 0;
  // The strings hold line breaks: the result goes through the line rules again.
  const bool relines_;
  LineNormalizer resultLines_;
  std::string relined_;
};

// TextReplacer over a whole text.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replaceWith,
                        TextEncoding encoding = TextEncoding::Gbk);

// The check made before any file is touched: the text to find, trimmed of the bytes up to
// 0x20 at its ends, must not be empty.
Status CheckFindText(std::string_view find);

// Replaces in every listed file (EditEachFile). find and replaceWith are typed texts (UTF-8),
// trimmed of the bytes up to 0x20 at their ends; an empty text to find is refused before any
// file is touched.
EditedFiles ReplaceInFiles(const std::vector<std::filesystem::path>& files, std::string_view find,
                           std::string_view replaceWith, const ProgressFn& progress = {});

}  // namespace qinghe
