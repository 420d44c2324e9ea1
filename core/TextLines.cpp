#include "TextLines.h"

#include <algorithm>
#include <cstring>

namespace qinghe {
namespace {

std::string_view UpToNul(std::string_view text) {
  const void* nul = std::memchr(text.data(), '\0', text.size());
  return nul ? text.substr(0, static_cast<const char*>(nul) - text.data()) : text;
}

// On x86-64, a second build of a hot loop for processors with AVX2, chosen when the program
// starts; elsewhere the one build.
#if defined(__x86_64__)
#define QINGHE_WITH_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define QINGHE_WITH_AVX2
#endif

// Whether bytes hold a CR not followed by LF, an LF not after CR, or a NUL. One branch-free
// pass the compiler turns into vector code; the wider vectors of AVX2 where the processor has
// them, as this pass is most of what adding text to a novel costs beyond the copy.
QINGHE_WITH_AVX2 bool HasLoneLineEndOrNul(const unsigned char* bytes, size_t size) {
  unsigned char changed = bytes[size - 1] == '\0';
  for (size_t i = 0; i + 1 < size; ++i) {
    changed |= static_cast<unsigned char>((bytes[i] == '\r') ^ (bytes[i + 1] == '\n')) |
               static_cast<unsigned char>(bytes[i] == '\0');
  }
  return changed;
}

// The line ends of a text, front to back. memchr is far quicker than a loop over the bytes;
// the next CR and the next LF are kept until they are passed.
class LineEndFinder {
 public:
  LineEndFinder(const char* begin, const char* end)
      : end_(end), cr_(Find('\r', begin)), lf_(Find('\n', begin)) {}

  // The first CR or LF at or after p, or the end of the text.
  const char* Next(const char* p) {
    if (cr_ < p) cr_ = Find('\r', p);
    if (lf_ < p) lf_ = Find('\n', p);
    return std::min(cr_, lf_);
  }

 private:
  const char* Find(char byte, const char* from) const {
    const void* found = std::memchr(from, byte, static_cast<size_t>(end_ - from));
    return found ? static_cast<const char*>(found) : end_;
  }

  const char* const end_;
  const char* cr_;
  const char* lf_;
};

// Calls sink(line) for every line of text.
template <typename Sink>
void ForEachLine(std::string_view text, Sink&& sink) {
  text = UpToNul(text);
  const char* p = text.data();
  const char* const end = p + text.size();
  LineEndFinder lineEnds(p, end);
  while (p < end) {
    const char* lineEnd = lineEnds.Next(p);
    sink(std::string_view(p, static_cast<size_t>(lineEnd - p)));
    if (lineEnd == end) break;
    p = lineEnd + (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
  }
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

void AppendLinesCrLf(const std::vector<std::string_view>& lines, std::string& out) {
  size_t size = out.size();
  for (const auto& line : lines) size += line.size() + 2;
  out.reserve(size);
  for (const auto& line : lines) {
    out.append(line);
    out.append("\r\n");
  }
}

void AppendNormalizedLines(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size() + text.size() / 32 + 2);
  LineNormalizer normalizer;
  normalizer.Append(text, out);
  normalizer.Finish(out);
}

bool LineNormalizer::TakeUnchanged(std::string_view piece) {
  if (piece.empty()) return !ended_;
  const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
  const size_t size = piece.size();
  if (ended_ || afterCr_ || bytes[0] == '\n' || bytes[size - 1] == '\r') return false;
  if (HasLoneLineEndOrNul(bytes, size)) return false;
  midLine_ = bytes[size - 1] != '\n';
  return true;
}

void LineNormalizer::Append(std::string_view piece, std::string& out) {
  if (TakeUnchanged(piece)) {
    out.append(piece);
    return;
  }
  if (ended_) return;
  if (const std::string_view whole = UpToNul(piece); whole.size() < piece.size()) {
    piece = whole;
    ended_ = true;
  }
  const char* p = piece.data();
  const char* const end = p + piece.size();
  LineEndFinder lineEnds(p, end);
  while (p < end) {
    if (afterCr_) {
      afterCr_ = false;
      if (*p == '\n') {
        ++p;
        continue;
      }
    }
    const char* lineEnd = lineEnds.Next(p);
    out.append(p, static_cast<size_t>(lineEnd - p));
    if (lineEnd == end) {
      midLine_ = true;
      break;
    }
    out.append("\r\n");
    midLine_ = false;
    afterCr_ = *lineEnd == '\r';
    p = lineEnd + 1;
  }
}

void LineNormalizer::Finish(std::string& out) {
  if (midLine_) out.append("\r\n");
  midLine_ = false;
}

std::string NormalizeLines(std::string_view text) {
  std::string out;
  AppendNormalizedLines(text, out);
  return out;
}

}  // namespace qinghe
