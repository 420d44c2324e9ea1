// The line rules: lines end at CR LF, CR or LF, the text at its first NUL; written out, every
// line ends in CR LF. Applying them twice changes nothing, and a text that arrives in pieces
// gives what the whole text gives.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view text = fuzz::AsText(data, size);
  const std::uint8_t seed = fuzz::TakeByte(text);

  const std::vector<std::string_view> lines = SplitLines(text);
  const std::string normalized = NormalizeLines(text);
  std::string written;
  AppendLinesCrLf(lines, written);
  FUZZ_CHECK(written == normalized);
  FUZZ_CHECK(NormalizeLines(normalized) == normalized);
  FUZZ_CHECK(SplitLines(normalized) == lines);

  // Lines view into the text, in order, up to its first NUL, and hold no line end.
  const std::string_view whole = text.substr(0, text.find('\0'));
  std::size_t next = 0;
  for (const std::string_view line : lines) {
    FUZZ_CHECK(line.data() >= whole.data() + next);
    FUZZ_CHECK(line.data() + line.size() <= whole.data() + whole.size());
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    next = line.data() + line.size() - whole.data();
  }
  // Only line ends are added or changed: the text without them stays.
  std::string kept, keptNormalized;
  for (const char c : whole)
    if (c != '\r' && c != '\n') kept += c;
  for (const char c : normalized)
    if (c != '\r' && c != '\n') keptNormalized += c;
  FUZZ_CHECK(kept == keptNormalized);

  LineNormalizer normalizer;
  std::string streamed, out;
  for (const std::string_view piece : fuzz::Pieces(text, seed)) {
    normalizer.Append(piece, out);
    streamed += out;
    out.clear();  // a caller may empty it between pieces
  }
  normalizer.Finish(out);
  streamed += out;
  FUZZ_CHECK(streamed == normalized);
  return 0;
}
