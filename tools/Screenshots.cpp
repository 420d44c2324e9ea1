// Renders the main window and each dialog to OUTDIR/<name>.png without a display, for the
// README and for looking at a layout without starting the program. The dialogs show a few
// sample novels, written for the occasion into a temporary folder and dropped onto them as
// a user would; their options are the defaults, whatever the user's settings hold.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "AboutDialog.h"
#include "AddTextDialog.h"
#include "BatchProgressDialog.h"
#include "BatchSplitDialog.h"
#include "ChapterSplitDialog.h"
#include "CodePage.h"
#include "ContactDialog.h"
#include "ConvertDialog.h"
#include "CustomDevelopmentDialog.h"
#include "Desktop.h"
#include "FileDrop.h"
#include "MainWindow.h"
#include "MergeDialog.h"
#include "ReplaceDialog.h"
#include "SplitDialog.h"

namespace qinghe {
namespace {

// The Qt desktop with settings of its own, empty: every dialog shows its defaults.
class FreshDesktop : public QtDesktop {
 public:
  std::unique_ptr<QSettings> Settings() override {
    return std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")),
                                       QSettings::IniFormat);
  }

 private:
  QTemporaryDir folder_;
};

// A short novel in GBK: a foreword and chapters of a few lines each.
std::string SampleNovel(const QStringList& headings) {
  QString text = QStringLiteral("序\r\n青禾镇在大河的北岸，镇上的人多以种稻为生。\r\n");
  for (const QString& heading : headings) {
    text += heading + QStringLiteral("\r\n");
    for (int line = 0; line < 20; ++line) {
      text +=
          QStringLiteral("　　清晨的雾气还没有散去，他已经走到了渡口，远远望见对岸的灯火。\r\n");
    }
  }
  return cp936::FromUtf8(text.toStdString());
}

// The sample novels, in a folder named like a user's, always the same so that the pictures
// change only when the windows do.
class Samples {
 public:
  Samples() : root_(QDir::temp().filePath(QStringLiteral("qinghe-screenshots"))) {
    folder_ = QDir(root_.filePath(QStringLiteral("小说")));
    folder_.mkpath(QStringLiteral("."));
    Write("青禾镇.txt",
          SampleNovel({"第一章 初到青禾镇", "第二章 渡口的灯火", "第三章 稻田里的约定",
                       "第四章 大河涨水", "第五章 夜访书院", "第六章 离别", "第七章 重逢"}));
    Write("青禾镇（上）.txt", SampleNovel({"第一章 初到青禾镇", "第二章 渡口的灯火"}));
    Write("青禾镇（中）.txt", SampleNovel({"第三章 稻田里的约定", "第四章 大河涨水"}));
    Write("青禾镇（下）.txt", SampleNovel({"第五章 夜访书院", "第六章 离别"}));
  }

  QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
  ~Samples() { root_.removeRecursively(); }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;

  QStringList Parts() const {
    return {Path("青禾镇（上）.txt"), Path("青禾镇（中）.txt"), Path("青禾镇（下）.txt")};
  }

 private:
  void Write(const char* name, const std::string& bytes) const {
    QFile file(Path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), qint64(bytes.size()));
  }

  QDir root_;
  QDir folder_;
};

struct Shot {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
  // The files dropped onto the window before it is rendered.
  std::function<QStringList(const Samples&)> files;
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

QStringList Novel(const Samples& samples) {
  return {samples.Path("青禾镇.txt")};
}
QStringList Parts(const Samples& samples) {
  return samples.Parts();
}

// One line per window.
const Shot kShots[] = {
    // clang-format off
    {"main-window", Make<MainWindow>, nullptr},
    {"cut", Make<SplitDialog>, Novel},
    {"batch-cut", Make<BatchSplitDialog>, Parts},
    {"batch-progress", MakeProgress, nullptr},
    {"chapter", Make<ChapterSplitDialog>, Novel},
    {"merge", Make<MergeDialog>, Parts},
    {"convert", Make<ConvertDialog>, Novel},
    {"replace", Make<ReplaceDialog>, Parts},
    {"add", Make<AddTextDialog>, Parts},
    {"develop", Make<CustomDevelopmentDialog>, nullptr},
    {"feedback", Make<ContactDialog>, nullptr},
    {"about", Make<AboutDialog>, nullptr},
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
  qinghe::FreshDesktop desktop;
  qinghe::Desktop::Install(&desktop);
  const qinghe::Samples samples;
  int failed = 0;
  for (const auto& shot : qinghe::kShots) {
    std::unique_ptr<QWidget> window = shot.make();
    window->show();
    if (qinghe::FileDrop* drop = qinghe::DropTargetOf(window.get()); drop && shot.files) {
      drop->Deliver(shot.files(samples));
    }
    QApplication::processEvents();
    const QString file = folder.filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png"));
    if (!window->grab().save(file)) {
      std::fprintf(stderr, "无法保存: %s\n", qPrintable(file));
      ++failed;
    }
  }
  qinghe::Desktop::Install(nullptr);
  return failed == 0 ? 0 : 1;
}
