// Renders the main window and each dialog to OUTDIR/<name>.png without a display, for the
// README and for looking at a layout without starting the program.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "AddTextDialog.h"
#include "BatchProgressDialog.h"
#include "BatchSplitDialog.h"
#include "ChapterSplitDialog.h"
#include "ContactDialog.h"
#include "ConvertDialog.h"
#include "CustomDevelopmentDialog.h"
#include "MainWindow.h"
#include "MergeDialog.h"
#include "ReplaceDialog.h"
#include "SplitDialog.h"

namespace qinghe {
namespace {

struct Shot {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
};

template <class Window>
std::unique_ptr<QWidget> Make() {
  return std::make_unique<Window>();
}

// The progress dialog as it opens over a list of four files (its worker starts later).
std::unique_ptr<QWidget> MakeProgress() {
  return std::make_unique<BatchProgressDialog>(nullptr, std::vector<std::filesystem::path>(4),
                                               std::filesystem::path(), SplitRequest());
}

// One line per window.
const Shot kShots[] = {
    // clang-format off
    {"main-window", Make<MainWindow>},
    {"cut", Make<SplitDialog>},
    {"batch-cut", Make<BatchSplitDialog>},
    {"batch-progress", MakeProgress},
    {"chapter", Make<ChapterSplitDialog>},
    {"merge", Make<MergeDialog>},
    {"convert", Make<ConvertDialog>},
    {"replace", Make<ReplaceDialog>},
    {"add", Make<AddTextDialog>},
    {"develop", Make<CustomDevelopmentDialog>},
    {"feedback", Make<ContactDialog>},
    // clang-format on
};

}  // namespace
}  // namespace qinghe

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "用法: qinghe-screenshots 输出目录\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "无法创建目录: %s\n", argv[1]);
    return 1;
  }
  int failed = 0;
  for (const auto& shot : qinghe::kShots) {
    std::unique_ptr<QWidget> window = shot.make();
    window->show();
    QApplication::processEvents();
    const QString file = folder.filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png"));
    if (!window->grab().save(file)) {
      std::fprintf(stderr, "无法保存: %s\n", qPrintable(file));
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
