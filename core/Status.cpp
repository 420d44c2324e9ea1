/*
 * Builds the Status of each kind of failure through one private constructor and turns it into a
 * Chinese message on demand. Read and Write keep only an errno, which Message renders with
 * strerror after a line naming the file; Check keeps its whole text ready-made; Stop uses the
 * shared stop message. FromCurrentException maps the exception being handled to an errno and then
 * to a read or write error.
 */
#include "Status.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "Messages.h"

namespace qinghe {
namespace {

// The first line of a read or write failure, naming the file; the reason follows.
std::string FileLine(Status::Action action, const std::filesystem::path& file) {
  // Any action other than Write, as passed on by FileRefusal, gets the read wording.
  return (action == Status::Action::Write ? "无法写入文件：" : "无法读取文件：") + file.string() +
         "\n";
}

}  // namespace

Status::Status(Action action, std::filesystem::path file, int error, std::string refusal)
    : action_(action), file_(std::move(file)), error_(error), refusal_(std::move(refusal)) {}

Status Status::ReadError(std::filesystem::path file, int error) {
  return Status(Action::Read, std::move(file), error, {});
}

Status Status::WriteError(std::filesystem::path file, int error) {
  return Status(Action::Write, std::move(file), error, {});
}

Status Status::Refusal(std::filesystem::path file, std::string message) {
  return Status(Action::Check, std::move(file), 0, std::move(message));
}

Status Status::FileRefusal(Action action, std::filesystem::path file, std::string_view reason) {
  // Stored as a Check refusal, so error() stays 0 and Message returns this fixed text rather than
  // a strerror one.
  std::string message = FileLine(action, file).append(reason);
  return Refusal(std::move(file), std::move(message));
}

Status Status::Stopped(std::filesystem::path file) {
  return Status(Action::Stop, std::move(file), 0, {});
}

Status Status::FromCurrentException(Action action, std::filesystem::path file) {
  int error = EIO;
  try {
    // Rethrowing lets the catch clauses sort the active exception; called outside a catch block
    // this would end the program through std::terminate.
    throw;
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  } catch (const std::system_error& failure) {  // std::filesystem::filesystem_error too
    error = failure.code().value();
  } catch (...) {
  }
  // Every action but Write, Check and Stop included, becomes a read error.
  if (action == Action::Write) return WriteError(std::move(file), error);
  return ReadError(std::move(file), error);
}

std::string Status::Message() const {
  switch (action_) {
    case Action::None: return {};
    case Action::Check: return refusal_;
    case Action::Stop: return messages::kStopped;
    case Action::Read:
    case Action::Write: return FileLine(action_, file_) + std::strerror(error_);
  }
  // Reached only for an action_ outside the enumerators.
  return {};
}

}  // namespace qinghe
