// The line rules every text edit shares: a text ends at its first NUL byte; CR LF, a lone
// CR and a lone LF each end a line (LF CR is two line ends); a line end at the very end adds
// no empty line. Written out, every line is followed by CR LF, the last one too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qinghe {

// The lines of text, viewing into it (no copies).
std::vector<std::string_view> SplitLines(std::string_view text);

// Appends every line followed by CR LF to out.
void AppendLinesCrLf(const std::vector<std::string_view>& lines, std::string& out);

// The same as writing SplitLines(text) with CR LF after every line, in one pass.
std::string NormalizeLines(std::string_view text);
void AppendNormalizedLines(std::string_view text, std::string& out);

// AppendNormalizedLines for a text that arrives in pieces (a large file read in chunks):
// Append every piece in order, then Finish; out may be emptied between calls.
class LineNormalizer {
 public:
  void Append(std::string_view piece, std::string& out);
  void Finish(std::string& out);

  // Takes piece as Append would when the rules leave it as it is (its line ends are all
  // CR LF, it holds no NUL, and it neither begins with LF nor ends in CR): true, and piece is
  // the text to write. Otherwise false, and nothing is taken. Novels mostly are like that:
  // their text need not be copied.
  bool TakeUnchanged(std::string_view piece);

 private:
  bool ended_ = false;    // a NUL ended the text: the rest is dropped
  bool afterCr_ = false;  // the last byte was CR: an LF right after it ends no further line
  bool midLine_ = false;  // bytes of a line whose end has not come yet
};

}  // namespace qinghe
