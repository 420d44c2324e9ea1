// The file name a chapter gets from its heading: whatever bytes the heading holds, in whichever
// encoding the novel is, the name is one UTF-8 file name that fits a folder entry, with no path
// separator and no NUL in it.
#include <cstdint>
#include <string>

#include "ChapterSlice.h"
#include "CharacterCodes.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  constexpr TextEncoding kEncodings[] = {TextEncoding::Gbk, TextEncoding::Utf8,
                                         TextEncoding::Gb18030, TextEncoding::Big5,
                                         TextEncoding::Big5Hkscs};
  std::string_view title = fuzz::AsText(data, size);
  const std::size_t number = fuzz::TakeByte(title);
  const TextEncoding encoding = kEncodings[fuzz::TakeByte(title) % std::size(kEncodings)];

  const std::string name = ChapterFileName(number, title, encoding);
  FUZZ_CHECK(name.size() <= 255);
  FUZZ_CHECK(name.find('/') == std::string::npos);
  FUZZ_CHECK(name.find('\0') == std::string::npos);
  FUZZ_CHECK(fuzz::IsUtf8(name));
  FUZZ_CHECK(name.starts_with(std::to_string(number)));
  FUZZ_CHECK(name.ends_with(".txt"));

  if (const std::optional<PatternEncoding> code = PatternEncodingFor(encoding)) {
    FUZZ_CHECK(CleanFileName(title, *code).size() <= title.size());
  }
  return 0;
}
