// Saving a text file as GBK: whatever the file holds, the conversion either writes lines that
// keep the line rules or refuses and leaves the target as it was.
#include <cstdint>
#include <string>

#include "Conversion.h"
#include "EncodingDetection.h"
#include "FuzzSupport.h"
#include "TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view text = fuzz::AsText(data, size);
  const bool inPlace = fuzz::TakeByte(text) & 1;

  const std::filesystem::path source = fuzz::ScratchFolder() / "source.txt";
  const std::filesystem::path target = inPlace ? source : fuzz::ScratchFolder() / "target.txt";
  constexpr std::string_view kEarlier = "earlier content\r\n";
  if (!inPlace) fuzz::WriteFile(target, kEarlier);
  fuzz::WriteFile(source, text);

  const Status status = ConvertFile(source, target);
  const std::string written = fuzz::ReadFile(target);
  if (!status.ok()) {
    FUZZ_CHECK(!status.Message().empty());
    FUZZ_CHECK(written == (inPlace ? text : kEarlier));
    return 0;
  }
  // Every line followed by CR LF, no NUL, no lone CR or LF.
  FUZZ_CHECK(NormalizeLines(written) == written);
  // A GBK text is not decoded: only its line ends change.
  if (DetectEncoding(text) == DetectedEncoding{}) FUZZ_CHECK(written == NormalizeLines(text));
  return 0;
}
