/*
 * Implements the replace and add commands. Each converts its UTF-8 option text to cp936, checks
 * its inputs the way the dialogs do, and then hands a per-file lambda to EditFiles. That helper
 * passes it to EditEachFile and refuses with any failure it returns; otherwise it prints the
 * command's done text.
 */
#include <getopt.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AddText.h"
#include "Cli.h"
#include "CodePage.h"
#include "EditFiles.h"
#include "ReplaceText.h"
#include "TextLines.h"
#include "UUtils.h"

namespace cli {
namespace {

// Runs edit over the named files as the dialogs do and reports the outcome.
int EditFiles(const std::vector<std::filesystem::path>& files, std::string_view done,
              const std::function<qinghe::FileOutcome(const std::filesystem::path&)>& edit) {
  // EditEachFile calls edit with the files and gives back either a failure or nothing.
  if (auto failure = qinghe::EditEachFile(files, edit)) return Refuse(failure->Message());
  Say(done);
  return kDone;
}

}  // namespace

int RunReplace(int argc, char** argv) {
  static const option kOptions[] = {{"find", required_argument, nullptr, 'f'},
                                    {"replace-with", required_argument, nullptr, 'r'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {}};
  std::string find, replaceWith;
  // Setting optind to 0 makes GNU getopt start fresh on this argv, whose element 0 is the
  // subcommand name. Clearing opterr keeps getopt silent, so only UsageError reports.
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "f:r:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      // Converting to cp936 lets the search text match the bytes of GBK files.
      case 'f': find = qinghe::cp936::FromUtf8(optarg); break;
      case 'r': replaceWith = qinghe::cp936::FromUtf8(optarg); break;
      case 'h':
        Say("用法：qinghe-cli replace --find TEXT [--replace-with TEXT] FILE...\n"
            "在每个文件中把 TEXT 替换为另一文字，不区分字母大小写；行尾改为 CR LF。");
        return kDone;
      // getopt_long returns '?' both for an unknown option and for a missing argument, so one
      // message covers both.
      default: return UsageError("replace 不认识此选项或缺少参数");
    }
  }
  const std::vector<std::filesystem::path> files(argv + optind, argv + argc);
  // The files are checked before the texts, so a call with neither files nor --find is told to add
  // files first.
  if (files.empty()) return Refuse("请先添加文件！");
  // Both texts are trimmed. A --find of only spaces becomes empty and is refused, while an empty
  // replacement is allowed.
  const std::string source(TUtils::Trim(find));
  const std::string target(TUtils::Trim(replaceWith));
  if (source.empty()) return Refuse("原字符不能为空，请重新输入！");
  // The lambda holds source and target by reference, which is fine because EditFiles finishes
  // before they go out of scope.
  return EditFiles(files, "替换字符成功！", [&](const std::filesystem::path& file) {
    return qinghe::ReplaceInFile(file, source, target);
  });
}

int RunAdd(int argc, char** argv) {
  static const option kOptions[] = {{"start", required_argument, nullptr, 's'},
                                    {"end", required_argument, nullptr, 'e'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {}};
  std::string start, end;
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "s:e:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 's': start = qinghe::cp936::FromUtf8(optarg); break;
      case 'e': end = qinghe::cp936::FromUtf8(optarg); break;
      case 'h':
        Say("用法：qinghe-cli add [--start TEXT] [--end TEXT] FILE...\n"
            "在每个文件开头和结尾添加文字；TEXT 中的换行分隔各行。");
        return kDone;
      default: return UsageError("add 不认识此选项或缺少参数");
    }
  }
  const std::vector<std::filesystem::path> files(argv + optind, argv + argc);
  if (files.empty()) return Refuse("请先添加文件！");
  // Each text is split into lines once, and all files share the result.
  const auto startLines = qinghe::SplitLines(start);
  const auto endLines = qinghe::SplitLines(end);
  return EditFiles(files, "添加字符成功！", [&](const std::filesystem::path& file) {
    return qinghe::AddToFile(file, startLines, endLines);
  });
}

}  // namespace cli
