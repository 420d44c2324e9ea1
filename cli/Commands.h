// The subcommands of qinghe-cli. Each gets its own arguments (argv[0] is its name) and
// returns the exit code.
#pragma once

namespace qinghe::cli {

int RunSplit(int argc, char** argv);
int RunChapters(int argc, char** argv);
int RunChapterSplit(int argc, char** argv);
int RunRules(int argc, char** argv);
int RunMerge(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunDetect(int argc, char** argv);
int RunReplace(int argc, char** argv);
int RunAdd(int argc, char** argv);
int RunBatch(int argc, char** argv);

}  // namespace qinghe::cli
