// The encoding detection: what it answers follows from the text's own bytes, the same for the
// text in memory and in a file.
#include <algorithm>
#include <cstdint>

#include "EncodingDetection.h"
#include "FuzzSupport.h"
#include "TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  const std::string_view text = fuzz::AsText(data, size);
  const DetectedEncoding detected = DetectEncoding(text);
  FUZZ_CHECK(DetectEncoding(text) == detected);

  // A byte-order mark decides, and a mark reported is the encoding's own, at the start.
  FUZZ_CHECK(detected.markLength == 0 ||
             detected.markLength == MarkLength(detected.encoding, text));
  for (const TextEncoding marked :
       {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
    if (const std::size_t mark = MarkLength(marked, text)) {
      FUZZ_CHECK((detected == DetectedEncoding{marked, mark}));
      return 0;
    }
  }
  // Without a mark: UTF-8 exactly when the strict rule says so; GB18030 only with a four-byte
  // sequence; Big5 only with bytes above ASCII; plain ASCII is GBK.
  FUZZ_CHECK((detected.encoding == TextEncoding::Utf8) == LooksLikeUtf8(text));
  if (detected.encoding == TextEncoding::Gb18030) FUZZ_CHECK(HasGb18030FourByteSequence(text));
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) FUZZ_CHECK(detected == DetectedEncoding{});

  // The file gives the answer its bytes give.
  const std::filesystem::path file = fuzz::ScratchFolder() / "novel.txt";
  fuzz::WriteFile(file, text);
  const FileEncoding fromFile = DetectFileEncoding(file);
  FUZZ_CHECK(fromFile.error == 0);
  FUZZ_CHECK(fromFile.detected == detected);
  return 0;
}
