// The whole content of a file, read-only and in one piece, without copying it: a regular
// file is mapped into memory, anything else (a pipe, an empty file) is read. A program that
// truncates the file in place while it is mapped makes the mapped pages vanish; the novels
// this program reads are only mapped while one operation runs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "Status.h"

namespace qinghe {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps (or reads) file; the content stays valid until the object goes or opens again.
  Status Open(const std::filesystem::path& file);
  std::string_view content() const { return content_; }

 private:
  void Close();

  void* map_ = nullptr;
  std::size_t mapped_ = 0;
  std::string read_;
  std::string_view content_;
};

}  // namespace qinghe
