// How qinghe-cli reports: results on stdout, refusals and failures on stderr, and the exit
// codes.
#pragma once

#include <string_view>

#include "Status.h"

namespace qinghe::cli {

// Exit codes: done, refused or failed, wrong usage.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// A result for the user on stdout, with a line end.
void Say(std::string_view text);
// A refusal or failure on stderr; returns kFailed.
int Refuse(std::string_view text);
// A refusal or failure on stderr, after heading when there is one, followed by the path it
// concerns where its message does not name it already; returns kFailed.
int RefuseNaming(const Status& status, std::string_view heading = {});
// A usage error on stderr, with a hint to --help; returns kUsage.
int UsageError(std::string_view text);

}  // namespace qinghe::cli
