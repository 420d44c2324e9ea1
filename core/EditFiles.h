// The in-place edit of a list of files, shared by replace and add text: every file is looked
// at before any is touched, then each is rewritten as it is read, in its own encoding.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Progress.h"
#include "Status.h"
#include "TextEncoding.h"

namespace qinghe {

// Takes the pieces of an edited text in order; a piece lives only for the call.
using TextSink = std::function<void(std::string_view piece)>;

// An edit of one text that arrives in pieces, as a file is read (after its byte-order mark).
class TextEdit {
 public:
  virtual ~TextEdit() = default;
  // Before the first piece.
  virtual void Begin(const TextSink&) {}
  virtual void Append(std::string_view piece, const TextSink& sink) = 0;
  // After the last piece.
  virtual void Finish(const TextSink& sink) = 0;
};

// The edit for a file in encoding, given the typed texts in that encoding.
using TextEditMaker = std::function<std::unique_ptr<TextEdit>(
    TextEncoding encoding, const std::vector<std::string>& texts)>;

// How an edit of a list ended, and how many files it rewrote.
struct EditedFiles {
  Status status;
  std::size_t count = 0;
};

// Edits every listed path that names an existing file, top to bottom; paths without a file
// are passed over.
//
// Before any file is touched, refused: an empty list ("请先添加文件！"); a UTF-16 file; a
// typed text (UTF-8) that is not UTF-8, holds NUL, or has a character that the encoding of
// one of the files cannot hold (the message names it).
//
// Then each file is rewritten through a temporary file, its text read in pieces and the
// typed texts encoded as the file is: a byte-order mark stays in front. A file holding a NUL
// byte is refused and left as it is. The first failure ends the run: the files before it
// stay edited, the ones after it are not touched. progress gets the bytes read out of all
// the files; when it asks to stop, the file being rewritten stays as it was and the status
// is Stopped.
EditedFiles EditEachFile(const std::vector<std::filesystem::path>& files,
                         const std::vector<std::string_view>& typedTexts,
                         const TextEditMaker& makeEdit, const ProgressFn& progress);

// What a dialog says after a stop: "已取消：已完成 N 个文件。"
std::string EditStoppedMessage(std::size_t edited);

}  // namespace qinghe
