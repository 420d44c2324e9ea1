// What the fuzz targets share: reading control bytes off an input, cutting a text into pieces,
// a scratch folder for the engines that work on files, and checks that stop the run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Stops the run when condition is false: libFuzzer then keeps the input that broke it.
#define FUZZ_CHECK(condition)                                               \
  do {                                                                      \
    if (!(condition)) ::qinghe::fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (false)

namespace qinghe::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes the first byte off text (0 when it is empty).
inline std::uint8_t TakeByte(std::string_view& text) {
  if (text.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(text.front());
  text.remove_prefix(1);
  return byte;
}

// Cuts text into consecutive pieces whose sizes follow from seed: mostly one to four bytes, so
// that every spot between two bytes is sometimes a cut, now and then a longer one.
inline std::vector<std::string_view> Pieces(std::string_view text, std::uint32_t seed) {
  std::vector<std::string_view> pieces;
  std::uint32_t state = seed * 2654435761u + 1;
  while (!text.empty()) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t draw = state >> 16;
    const std::size_t size = draw % 4 == 0 ? 1 + draw / 4 % 64 : 1 + draw / 4 % 4;
    pieces.push_back(text.substr(0, size));
    text.remove_prefix(pieces.back().size());
  }
  return pieces;
}

// A copy of bytes in a heap block of exactly their size, so that the address sanitizer sees
// any read or write past the end (a std::string may have room behind its last byte).
class ExactBytes {
 public:
  explicit ExactBytes(std::size_t size) : bytes_(new char[size]), size_(size) {}
  explicit ExactBytes(std::string_view text) : ExactBytes(text.size()) {
    std::copy(text.begin(), text.end(), bytes_);
  }
  ~ExactBytes() { delete[] bytes_; }
  ExactBytes(const ExactBytes&) = delete;
  ExactBytes& operator=(const ExactBytes&) = delete;

  char* data() { return bytes_; }
  std::string_view view() const { return {bytes_, size_}; }

 private:
  char* bytes_;
  std::size_t size_;
};

// The length of the well-formed UTF-8 character at the front of text, 0 when none starts there.
// Written apart from the core's own reader, so that each checks the other.
inline std::size_t Utf8CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty()) return 0;
  if (byte(0) < 0x80) return 1;
  std::size_t length = 0;
  char32_t code = 0, lowest = 0;
  if ((byte(0) & 0xE0) == 0xC0) {
    length = 2, code = byte(0) & 0x1F, lowest = 0x80;
  } else if ((byte(0) & 0xF0) == 0xE0) {
    length = 3, code = byte(0) & 0x0F, lowest = 0x800;
  } else if ((byte(0) & 0xF8) == 0xF0) {
    length = 4, code = byte(0) & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

inline bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8CharacterLength(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// A folder of this process's own for engines that read and write files, removed at exit. On
// /dev/shm where it can be, so that the many small writes stay in memory.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::error_code error;
      std::filesystem::path base = "/dev/shm";
      if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path(error);
      std::string name = (base / "qinghe-fuzz-XXXXXX").string();
      if (!::mkdtemp(name.data())) Fail("a scratch folder can be made", __FILE__, __LINE__);
      path = name;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) Fail("the scratch file can be written", __FILE__, __LINE__);
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace qinghe::fuzz
