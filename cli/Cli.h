// Shared pieces of qinghe-cli: the subcommands and how they report.
#pragma once

#include <string_view>

namespace cli {

// Exit codes: done, refused or failed, wrong usage.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Each subcommand gets its own arguments (argv[0] is the subcommand's name).
int RunSplit(int argc, char** argv);
int RunChapters(int argc, char** argv);
int RunChapterSplit(int argc, char** argv);
int RunMerge(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunReplace(int argc, char** argv);
int RunAdd(int argc, char** argv);
int RunBatch(int argc, char** argv);

// A result for the user on stdout, with a line end.
void Say(std::string_view text);
// A refusal or failure on stderr; returns kFailed.
int Refuse(std::string_view text);
// A usage error on stderr, with a hint to --help; returns kUsage.
int UsageError(std::string_view text);

}  // namespace cli
