// Renders the main window and each dialog to OUTDIR/<name>.png without a display, for the
// README and for looking at a layout without starting the program.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "UFrmAdd.h"
#include "UFrmBatchCut.h"
#include "UFrmChapter.h"
#include "UFrmConvert.h"
#include "UFrmCut.h"
#include "UFrmCutPro.h"
#include "UFrmDevelop.h"
#include "UFrmFeedBack.h"
#include "UFrmMain.h"
#include "UFrmMerge.h"
#include "UFrmReplace.h"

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
  return std::make_unique<TFrmCutPro>(nullptr, std::vector<std::filesystem::path>(4),
                                      std::filesystem::path(), TSplitRequest());
}

// One line per window.
const Shot kShots[] = {
    // clang-format off
    {"main-window", Make<TFrmMain>},
    {"cut", Make<TFrmCut>},
    {"batch-cut", Make<TFrmBatchCut>},
    {"batch-progress", MakeProgress},
    {"chapter", Make<TFrmChapter>},
    {"merge", Make<TFrmMerge>},
    {"convert", Make<TFrmConvert>},
    {"replace", Make<TFrmReplace>},
    {"add", Make<TFrmAdd>},
    {"develop", Make<TFrmDevelop>},
    {"feedback", Make<TFrmFeedBack>},
    // clang-format on
};

}  // namespace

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
  for (const Shot& shot : kShots) {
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
