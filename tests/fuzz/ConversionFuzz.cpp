// Saving a text file in GBK or UTF-8: whatever the file holds and whichever encoding it is read
// in, the conversion writes what the transcoder makes of the whole text, under the line rules,
// or refuses and leaves the target (or the source, in place) as it was. A file larger than one
// read gives the same.
#include <cstdint>
#include <string>

#include "Conversion.h"
#include "EncodingDetection.h"
#include "FuzzSupport.h"
#include "TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view input = fuzz::AsText(data, size);
  const std::uint8_t control = fuzz::TakeByte(input);
  const bool inPlace = control & 1;
  ConversionSettings settings;
  if (const std::size_t from = control >> 1 & 7; from < kTextEncodings.size()) {
    settings.from = kTextEncodings[from];
  }
  settings.to = control & 0x10 ? ConversionTarget::Utf8 : ConversionTarget::Gbk;
  // Now and then the text again and again, past the end of the first read.
  std::string text(input);
  if ((control & 0xE0) == 0xE0 && !input.empty()) {
    while (text.size() <= kConversionChunk) text += input;
  }

  const std::filesystem::path source = fuzz::ScratchFolder() / "source.txt";
  const std::filesystem::path target = inPlace ? source : fuzz::ScratchFolder() / "target.txt";
  constexpr std::string_view kEarlier = "earlier content\r\n";
  if (!inPlace) fuzz::WriteFile(target, kEarlier);
  fuzz::WriteFile(source, text);

  const Conversion done = ConvertFile(source, target, settings);
  const std::string written = fuzz::ReadFile(target);
  if (!settings.from) FUZZ_CHECK(done.from == DetectEncoding(text).encoding);
  Transcoder whole(done.from, settings.to);
  if (!whole.IsReady()) return 0;
  std::string decoded;
  whole.Convert(std::string_view(text).substr(MarkLength(done.from, text)), true, decoded);

  // A NUL character cannot stand in a line: the only refusal a readable file may get.
  const bool holdsNul = decoded.find('\0') != std::string::npos;
  FUZZ_CHECK(done.status.ok() == !holdsNul);
  if (!done.status.ok()) {
    FUZZ_CHECK(!done.status.Message().empty());
    FUZZ_CHECK(written == (inPlace ? text : kEarlier));
    return 0;
  }
  FUZZ_CHECK(written == NormalizeLines(decoded));
  FUZZ_CHECK(done.counts == whole.counts());
  return 0;
}
