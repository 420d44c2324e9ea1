// The replace engine: its result keeps the line rules, replacing a text with itself changes no
// letter beyond its case, a text that does not occur changes nothing beyond the line rules,
// and the rewrite of a file gives what the whole-text function gives.
#include <cstdint>
#include <string>

#include "CodePage.h"
#include "FuzzSupport.h"
#include "ReplaceText.h"
#include "TextLines.h"

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  qinghe::cp936::ToUpperInPlace(upper);
  return upper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view text = fuzz::AsText(data, size);
  const std::size_t oldSize = fuzz::TakeByte(text) % 8;
  const std::size_t newSize = fuzz::TakeByte(text) % 8;
  const std::string_view oldText = text.substr(0, oldSize);
  text.remove_prefix(oldText.size());
  const std::string_view newText = text.substr(0, newSize);
  text.remove_prefix(newText.size());

  const std::string lines = NormalizeLines(text);
  const std::string replaced = ReplaceText(text, oldText, newText);
  FUZZ_CHECK(NormalizeLines(replaced) == replaced);
  FUZZ_CHECK(Upper(ReplaceText(text, oldText, oldText)) == Upper(lines));
  if (oldText.empty() || Upper(lines).find(Upper(oldText)) == std::string::npos) {
    FUZZ_CHECK(replaced == lines);
  }
  // Without line ends in either text, each occurrence changes the length by the same amount.
  const bool plain = oldText.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos &&
                     newText.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
  if (plain && !oldText.empty() && oldText.size() != newText.size()) {
    const auto grown =
        static_cast<std::int64_t>(replaced.size()) - static_cast<std::int64_t>(lines.size());
    const auto step =
        static_cast<std::int64_t>(newText.size()) - static_cast<std::int64_t>(oldText.size());
    FUZZ_CHECK(grown % step == 0);
    FUZZ_CHECK(grown / step >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(grown / step) * oldText.size() <= lines.size());
  }

  const std::filesystem::path file = fuzz::ScratchFolder() / "novel.txt";
  fuzz::WriteFile(file, text);
  const Status status = ReplaceInFile(file, oldText, newText);
  FUZZ_CHECK(fuzz::ReadFile(file) == (status.ok() ? replaced : std::string(text)));
  return 0;
}
