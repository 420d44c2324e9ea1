// The decoders: every encoding a novel comes in, to GBK and to UTF-8, whole and in pieces, and
// the encoding of a user's text back into each of them.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "TextEncoding.h"
#include "Transcoder.h"

namespace qinghe {
namespace {

using fuzz::ExactBytes;

struct Converted {
  std::string bytes;
  TranscodeCounts counts;
};

// The whole text at once, into a block of exactly MaxOutputSize bytes.
Converted ConvertWhole(std::string_view text, TextEncoding source, ConversionTarget target) {
  Transcoder transcoder(source, target);
  ExactBytes out(transcoder.MaxOutputSize(text.size()));
  const Transcoder::Progress progress = transcoder.Convert(text, true, out.data());
  FUZZ_CHECK(progress.read == text.size());
  FUZZ_CHECK(progress.written <= transcoder.MaxOutputSize(text.size()));
  return {std::string(out.view().substr(0, progress.written)), transcoder.counts()};
}

// The same text as a file read in pieces: what a piece leaves unread goes again at the front
// of the next one.
Converted ConvertInPieces(std::string_view text, std::uint32_t seed, TextEncoding source,
                          ConversionTarget target) {
  Transcoder transcoder(source, target);
  std::vector<std::string_view> pieces = fuzz::Pieces(text, seed);
  if (pieces.empty()) pieces.emplace_back();
  Converted result;
  std::string unread;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const bool last = k + 1 == pieces.size();
    unread.append(pieces[k]);
    const ExactBytes in(unread);
    ExactBytes out(transcoder.MaxOutputSize(unread.size()));
    const Transcoder::Progress progress = transcoder.Convert(in.view(), last, out.data());
    FUZZ_CHECK(progress.read <= unread.size());
    FUZZ_CHECK(progress.written <= transcoder.MaxOutputSize(unread.size()));
    result.bytes.append(out.view().substr(0, progress.written));
    unread.erase(0, progress.read);
    // Only the start of one character may wait for the next piece.
    FUZZ_CHECK(last ? unread.empty() : unread.size() < 4);
  }
  result.counts = transcoder.counts();
  return result;
}

}  // namespace
}  // namespace qinghe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view text = fuzz::AsText(data, size);
  const std::uint8_t control = fuzz::TakeByte(text);
  const std::uint8_t seed = fuzz::TakeByte(text);
  const TextEncoding source = kTextEncodings[control % kTextEncodings.size()];
  const ConversionTarget target = control & 0x80 ? ConversionTarget::Utf8 : ConversionTarget::Gbk;
  if (!Transcoder(source, target).IsReady()) return 0;

  const Converted whole = ConvertWhole(text, source, target);
  const Converted pieces = ConvertInPieces(text, seed, source, target);
  FUZZ_CHECK(pieces.bytes == whole.bytes);
  FUZZ_CHECK(pieces.counts == whole.counts);

  // Every spot that is no character, or that the target cannot hold, left one "?".
  const auto marks =
      static_cast<std::uint64_t>(std::count(whole.bytes.begin(), whole.bytes.end(), '?'));
  FUZZ_CHECK(marks >= whole.counts.malformed + whole.counts.unmappable);

  const bool clean = whole.counts == TranscodeCounts{};
  if (target == ConversionTarget::Utf8) {
    FUZZ_CHECK(fuzz::IsUtf8(whole.bytes));
    // A text without faults, encoded again, gives its own bytes back. Big5 and HKSCS give a
    // few characters two codes (十 is A451 and A2CC, ╰ A2A2 and F9FC in HKSCS) and encoding
    // writes one of them: there the text encoded again only reads as the same text.
    if (clean) {
      const std::optional<std::string> again = EncodeUtf8(whole.bytes, source);
      FUZZ_CHECK(again || source == TextEncoding::Gb18030);  // a few private-use codes
      const bool twoCodes = source == TextEncoding::Big5 || source == TextEncoding::Big5Hkscs;
      if (again && twoCodes) {
        const Converted reread = ConvertWhole(*again, source, ConversionTarget::Utf8);
        FUZZ_CHECK(reread.counts == TranscodeCounts{});
        FUZZ_CHECK(reread.bytes == whole.bytes);
      } else if (again) {
        FUZZ_CHECK(*again == text);
      }
    }
  } else if (source != TextEncoding::Gbk) {
    // What was written as GBK reads back as GBK, and means what the source meant.
    const Converted back = ConvertWhole(whole.bytes, TextEncoding::Gbk, ConversionTarget::Utf8);
    FUZZ_CHECK(back.counts == TranscodeCounts{});
    if (clean) FUZZ_CHECK(back.bytes == ConvertWhole(text, source, ConversionTarget::Utf8).bytes);
  }

  // A text the user typed, in each encoding, reads back as the same text.
  if (fuzz::IsUtf8(text)) {
    if (const std::optional<std::string> encoded = EncodeUtf8(text, source)) {
      const Converted back = ConvertWhole(*encoded, source, ConversionTarget::Utf8);
      FUZZ_CHECK(back.counts == TranscodeCounts{});
      FUZZ_CHECK(back.bytes == text);
    }
  }
  return 0;
}
