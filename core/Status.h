// The one result shape of every engine: success, or what failed, on which file, and why.
// A default-made Status is success; a failure comes from one of the factories.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qinghe {

class [[nodiscard]] Status {
 public:
  // What was being done when it failed.
  enum class Action {
    None,   // nothing failed
    Read,   // reading a file; error() holds the system's reason
    Write,  // creating or writing a file; error() holds the system's reason
    Check,  // a check refused before or while working; the message says why
    Stop,   // the caller asked the job to stop (its progress function said so)
  };

  Status() = default;

  static Status ReadError(std::filesystem::path file, int error);
  static Status WriteError(std::filesystem::path file, int error);
  // A refusal: message is the whole text shown to the user, naming file where it has one.
  static Status Refusal(std::filesystem::path file, std::string message);
  // A refusal worded as a read (or write) error, with reason where the system's would be: a
  // file that is no regular file, or one changed while it was read.
  static Status FileRefusal(Action action, std::filesystem::path file, std::string_view reason);
  // The job stopped because its caller asked it to, at file; nothing is lost that was done.
  static Status Stopped(std::filesystem::path file);
  // Inside a catch block: the failure that the exception being handled stands for. No memory
  // is ENOMEM, a system or file-system error keeps its code, anything else is EIO.
  static Status FromCurrentException(Action action, std::filesystem::path file);

  bool ok() const { return action_ == Action::None; }
  bool stopped() const { return action_ == Action::Stop; }
  Action action() const { return action_; }
  const std::filesystem::path& file() const { return file_; }
  int error() const { return error_; }  // errno of a read or write failure, else 0

  // In Chinese, naming the file and the reason; empty for success.
  std::string Message() const;

 private:
  Status(Action action, std::filesystem::path file, int error, std::string refusal);

  Action action_ = Action::None;
  std::filesystem::path file_;
  int error_ = 0;
  std::string refusal_;
};

}  // namespace qinghe
