/*
 * Writes every report. Say and Refuse write with fwrite and an explicit size, so a string_view
 * that is not null-terminated is printed whole. Refuse returns kFailed and UsageError returns
 * kUsage. RefuseNaming puts the optional heading in front of the message, names the path and
 * defers to Refuse.
 */
#include "Output.h"

#include <cstdio>
#include <string>

namespace qinghe::cli {

void Say(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

int Refuse(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  return kFailed;
}

int RefuseNaming(const Status& status, std::string_view heading) {
  std::string message = status.Message();
  if (!heading.empty()) message = std::string(heading) + "\n" + message;
  const std::string file = status.file().string();
  // For example, the message "无法打开" for "a.txt" gets "\na.txt" added, while a message that already
  // contains "a.txt" is left unchanged.
  if (!file.empty() && message.find(file) == std::string::npos) message += "\n" + file;
  return Refuse(message);
}

int UsageError(std::string_view text) {
  // "%.*s" with the view's size prints exactly the bytes of text.
  std::fprintf(stderr, "qinghe-cli: %.*s\n请用 qinghe-cli --help 查看用法。\n",
               static_cast<int>(text.size()), text.data());
  return kUsage;
}

}  // namespace qinghe::cli
