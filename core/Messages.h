// The texts that the dialogs and qinghe-cli both show, written once. UTF-8.
#pragma once

namespace qinghe::messages {

inline constexpr char kNoOutputFolder[] = "输出的文件夹不存在!";
inline constexpr char kSplitDone[] = "分割文件成功!";
inline constexpr char kSplitFailed[] = "分割文件失败!";

inline constexpr char kNoChapters[] = "此小说文件不能按章节分割!";
inline constexpr char kChaptersDone[] = "恭喜，小说文件分割完成！";

// A UTF-16 novel: the engines that keep a novel's encoding do not work in this one.
inline constexpr char kUtf16ConvertFirst[] =
    "这是 UTF-16 编码的文件，请先用“编码转换”转为 GBK 或 UTF-8 再处理！";

inline constexpr char kMergeNoFiles[] = "没有需要合并的文件，请先选择！";
inline constexpr char kMergeOneFile[] = "需要合并的文件数量应大于1，请继续选择文件！";
inline constexpr char kMergeDone[] = "恭喜，文件合并成功！";

inline constexpr char kConvertSourceMissing[] = "要转换的文件不存在，请重新选择!";
inline constexpr char kConvertDone[] = "转换成功!";

inline constexpr char kAddFilesFirst[] = "请先添加文件！";
inline constexpr char kFindTextEmpty[] = "原字符不能为空，请重新输入！";
inline constexpr char kReplaceDone[] = "替换字符成功！";
inline constexpr char kAddTextDone[] = "添加字符成功！";

// A long job the user stopped; the dialog or command adds what was kept.
inline constexpr char kStopped[] = "已取消。";

}  // namespace qinghe::messages
