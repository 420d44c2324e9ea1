// Files dragged from a file manager: what a drop hands over, and how the file lists, the
// single-file dialogs and the main window's buttons take it.
#include <sys/stat.h>

#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "ChapterSplitDialog.h"
#include "Child.h"
#include "CodePage.h"
#include "ConvertDialog.h"
#include "FileDrop.h"
#include "MainWindow.h"
#include "MergeDialog.h"
#include "ReplaceDialog.h"
#include "ScriptedDesktop.h"
#include "SplitDialog.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::DropTarget;

namespace {

QString Q(const fs::path& path) {
  return QString::fromStdString(path.string());
}

QList<QUrl> Urls(const QList<fs::path>& paths) {
  QList<QUrl> urls;
  for (const fs::path& path : paths) urls.append(QUrl::fromLocalFile(Q(path)));
  return urls;
}

const Qt::DropActions kFileManager = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Drags urls onto widget and drops them there, as a file manager offering actions does,
// then lets the target take them. The action the drop was taken with; IgnoreAction when
// the widget refused the drag.
Qt::DropAction Drop(QWidget* widget, const QList<QUrl>& urls,
                    Qt::DropActions actions = kFileManager) {
  QMimeData data;
  data.setUrls(urls);
  const QPointF at = QRectF(widget->rect()).center();
  QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) return Qt::IgnoreAction;
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  QCoreApplication::processEvents();  // the files are taken once the drop has ended
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QStringList Listed(const QTreeWidget* list, int column) {
  QStringList texts;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    texts << list->topLevelItem(row)->text(column);
  }
  return texts;
}

// What the next modal dialog was and whether it showed the files before it was closed.
struct ModalView {
  QString className;
  bool showsFiles = false;
};
using ModalSeen = std::shared_ptr<ModalView>;

// Awaits the next modal dialog, waits until it shows the names of files (or 5 s), then closes
// it. Looks again and again without blocking: a dialog that is still at work on the files (the
// chapter list is made in the background) cannot close yet.
ModalSeen AwaitModalShowing(const QList<fs::path>& files) {
  auto seen = std::make_shared<ModalView>();
  WhenModalShown([seen, files](QWidget* modal) {
    seen->className = QString::fromLatin1(modal->metaObject()->className());
    // What the dialog shows of the files, wherever it shows them.
    const auto showsFiles = [files, modal] {
      QStringList texts;
      for (auto* edit : modal->findChildren<QLineEdit*>()) texts << edit->text();
      for (auto* tree : modal->findChildren<QTreeWidget*>()) {
        texts << Listed(tree, 0) << Listed(tree, 1);
      }
      texts << modal->windowTitle();
      const QString all = texts.join(u'\n');
      for (const fs::path& file : files) {
        if (!all.contains(QString::fromStdString(file.filename().string()))) return false;
      }
      return true;
    };
    auto* poll = new QTimer(modal);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, modal, [seen, showsFiles, modal, waited] {
      seen->showsFiles = showsFiles();
      if (seen->showsFiles || waited.hasExpired(5000)) static_cast<QDialog*>(modal)->reject();
    });
    poll->start(10);
  });
  return seen;
}

}  // namespace

class FileDropTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    desktop_ = std::make_unique<ScriptedDesktop>();
    dir_ = std::make_unique<TempDir>();
    qinghe::chosenChapterNovel.clear();
  }
  void cleanup() {
    dir_.reset();
    desktop_.reset();
  }

  // Which of the dropped paths each kind of target takes.
  void takesRegularFilesAndTheTextsOfFolders() {
    const TempDir& dir = *dir_;
    const fs::path a = dir.Write("a.txt", "a"), b = dir.Write("b.log", "b");
    fs::create_directories(dir / "novels" / "deeper");
    dir.Write("novels/2.txt", "2");
    dir.Write("novels/1.TXT", "1");
    dir.Write("novels/.hidden.txt", "h");
    dir.Write("novels/notes.md", "n");
    dir.Write("novels/deeper/3.txt", "3");
    fs::create_directory(dir / "novels" / "folder.txt");
    fs::create_symlink(a, dir / "link.txt");
    QVERIFY(::mkfifo((dir / "fifo.txt").c_str(), 0600) == 0);
    const fs::path novels = dir / "novels", gone = dir / "gone.txt";

    struct Case {
      const char* name;
      QList<QUrl> urls;
      DropTarget target;
      QList<fs::path> taken;
    } cases[] = {
        {"one file", Urls({a}), DropTarget::OneFile, {a}},
        {"any extension", Urls({b}), DropTarget::OneFile, {b}},
        {"a link to a file", Urls({dir / "link.txt"}), DropTarget::OneFile, {dir / "link.txt"}},
        {"two files, one target", Urls({a, b}), DropTarget::OneFile, {}},
        {"a folder, one target", Urls({novels}), DropTarget::OneFile, {}},
        {"a fifo", Urls({dir / "fifo.txt"}), DropTarget::FileList, {}},
        {"a missing file", Urls({gone}), DropTarget::FileList, {}},
        {"a web address", {QUrl("http://www.qinghe.example/a.txt")}, DropTarget::FileList, {}},
        {"files in order", Urls({b, a}), DropTarget::FileList, {b, a}},
        {"a folder's texts by name, not deeper",
         Urls({novels}),
         DropTarget::FileList,
         {novels / "1.TXT", novels / "2.txt"}},
        {"files and folders mixed",
         Urls({a, novels, gone, b}),
         DropTarget::FileList,
         {a, novels / "1.TXT", novels / "2.txt", b}},
    };
    for (const Case& c : cases) {
      QMimeData data;
      data.setUrls(c.urls);
      QStringList expected;
      for (const fs::path& path : c.taken) expected << Q(path);
      QCOMPARE(qinghe::DroppedFiles(&data, c.target), expected);
    }
    QMimeData text;
    text.setText(Q(a));
    QVERIFY(qinghe::DroppedFiles(&text, DropTarget::FileList).isEmpty());
  }

  // A file manager that offers to move what it drags keeps its files: the drop is a copy,
  // or a link when no copy is offered.
  void aDropIsNeverAMove() {
    const fs::path a = dir_->Write("a.txt", "a");
    qinghe::FileListPanel panel;
    QCOMPARE(Drop(&panel, Urls({a})), Qt::CopyAction);
    QCOMPARE(Drop(&panel, Urls({a}), Qt::MoveAction | Qt::LinkAction), Qt::LinkAction);
    QCOMPARE(Drop(&panel, Urls({a}), Qt::MoveAction), Qt::IgnoreAction);
    QCOMPARE(panel.Paths(), QStringList(2, Q(a)));
  }

  // Dropped anywhere on the panel, over the list or a button, files are added after the
  // rows present, as the add button adds them; the same file twice gives two rows.
  void dropOntoAFileListAddsAsIfPicked() {
    const fs::path a = dir_->Write("a.txt", "a"), b = dir_->Write("b.txt", "b");
    fs::create_directory(*dir_ / "more");
    dir_->Write("more/c.txt", "c");
    qinghe::ReplaceDialog dialog;
    dialog.show();
    qinghe::FileListPanel* panel = Panel(&dialog);
    panel->AddFiles({Q(b)});
    QCOMPARE(Drop(panel->list()->viewport(), Urls({a, *dir_ / "more"})), Qt::CopyAction);
    QCOMPARE(Drop(panel->clearButton(), Urls({b})), Qt::CopyAction);
    QCOMPARE(Drop(panel->list()->viewport(), Urls({*dir_ / "gone.txt"})), Qt::IgnoreAction);
    QCOMPARE(panel->Paths(), QStringList({Q(b), Q(a), Q(*dir_ / "more" / "c.txt"), Q(b)}));
    QCOMPARE(Listed(panel->list(), 1).at(2), Q(*dir_ / "more") + u'/');
    QVERIFY(desktop_->shown.isEmpty());
  }

  void dropOntoTheMergeListAddsWithSizes() {
    const fs::path a = dir_->Write("a.txt", std::string(3000, 'a'));
    const fs::path b = dir_->Write("b.txt", "b");
    qinghe::MergeDialog dialog;
    dialog.show();
    auto* list = Child<QTreeWidget>(&dialog, "LvFiles");
    QCOMPARE(Drop(list->viewport(), Urls({a, b})), Qt::CopyAction);
    QCOMPARE(Listed(list, 0), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(Listed(list, 1).first(), QStringLiteral("3 KB"));
  }

  // A drop onto a dialog that works on one file does what picking the file does.
  void dropOntoASingleFileDialogOpensTheFile() {
    const fs::path novel = dir_->Write(
        "novel.txt", qinghe::cp936::FromUtf8("序\r\n第一章 开始\r\n甲\r\n第二章 结束\r\n乙"));
    const fs::path other = dir_->Write("other.txt", "x");

    qinghe::SplitDialog split;
    split.show();
    QCOMPARE(Drop(Child<QLineEdit>(&split, "TxtFilePath"), Urls({novel})), Qt::CopyAction);
    QCOMPARE(Child<QLineEdit>(&split, "TxtFilePath")->text(), Q(novel));
    QCOMPARE(split.windowTitle(), QStringLiteral("普通分割 - novel.txt"));
    // Two files, or a folder, are not one file: nothing changes.
    QCOMPARE(Drop(&split, Urls({other, novel})), Qt::IgnoreAction);
    QCOMPARE(Drop(&split, Urls({dir_->path()})), Qt::IgnoreAction);
    QCOMPARE(Child<QLineEdit>(&split, "TxtFilePath")->text(), Q(novel));

    qinghe::ChapterSplitDialog chapter;
    chapter.show();
    QCOMPARE(Drop(Child<QTreeWidget>(&chapter, "LvChapers")->viewport(), Urls({novel})),
             Qt::CopyAction);
    QCOMPARE(chapter.windowTitle(), QStringLiteral("章节分割 - novel.txt"));
    QCOMPARE(Listed(Child<QTreeWidget>(&chapter, "LvChapers"), 1),
             QStringList({"第一章 开始", "第二章 结束"}));
    QCOMPARE(qinghe::chosenChapterNovel, Q(novel));

    // The source edit takes typed text, and dropped text as text; a dropped file is opened,
    // not written into it as an address.
    qinghe::ConvertDialog convert;
    convert.show();
    auto* source = Child<QLineEdit>(&convert, "TxtFile");
    QCOMPARE(Drop(source, Urls({novel})), Qt::CopyAction);
    QCOMPARE(source->text(), Q(novel));
    QCOMPARE(Drop(&convert, Urls({other})), Qt::CopyAction);
    QCOMPARE(source->text(), Q(other));
    QVERIFY(desktop_->shown.isEmpty());
  }

  // A drop onto a button of the main window opens its dialog, which then takes the files as
  // a drop onto it would; a button takes what its dialog takes.
  void dropOntoAMainWindowButtonOpensItsDialogWithTheFiles_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("list");
    QTest::newRow("split") << "BtnCut"
                           << "qinghe::SplitDialog" << false;
    QTest::newRow("chapter") << "BtnChapter"
                             << "qinghe::ChapterSplitDialog" << false;
    QTest::newRow("merge") << "BtnMerge"
                           << "qinghe::MergeDialog" << true;
    QTest::newRow("convert") << "BtnConvert"
                             << "qinghe::ConvertDialog" << false;
    QTest::newRow("replace") << "BtnReplace"
                             << "qinghe::ReplaceDialog" << true;
    QTest::newRow("add") << "BtnAdd"
                         << "qinghe::AddTextDialog" << true;
  }
  void dropOntoAMainWindowButtonOpensItsDialogWithTheFiles() {
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(bool, list);
    const fs::path a = dir_->Write("a.txt", "第一章 甲\r\n"), b = dir_->Write("b.txt", "b");
    qinghe::MainWindow window;
    window.show();
    auto* target = window.findChild<QPushButton*>(button);
    QVERIFY(target);
    if (!list) QCOMPARE(Drop(target, Urls({a, b})), Qt::IgnoreAction);

    const QList<fs::path> files = list ? QList<fs::path>{a, b} : QList<fs::path>{a};
    const ModalSeen seen = AwaitModalShowing(files);
    QCOMPARE(Drop(target, Urls(files)), Qt::CopyAction);
    QCOMPARE(seen->className, dialog);
    QVERIFY(seen->showsFiles);
  }

  // Files the program is started with (a file manager's "open with"): one opens 普通分割,
  // several open 批量分割, each as a drop onto it; a folder or a missing file is passed over.
  void filesTheProgramIsStartedWithOpenTheirDialog_data() {
    QTest::addColumn<QStringList>("names");  // in the temp folder
    QTest::addColumn<QString>("dialog");     // "" for none
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("one") << QStringList{"a.txt"} << "qinghe::SplitDialog" << QStringList{"a.txt"};
    QTest::newRow("several") << QStringList{"a.txt", "b.txt"} << "qinghe::BatchSplitDialog"
                             << QStringList{"a.txt", "b.txt"};
    QTest::newRow("one and a folder") << QStringList{"sub", "a.txt", "missing.txt"}
                                      << "qinghe::SplitDialog" << QStringList{"a.txt"};
    QTest::newRow("no file") << QStringList{"sub", "missing.txt"} << "" << QStringList{};
  }
  void filesTheProgramIsStartedWithOpenTheirDialog() {
    QFETCH(QStringList, names);
    QFETCH(QString, dialog);
    QFETCH(QStringList, shown);
    dir_->Write("a.txt", "a");
    dir_->Write("b.txt", "b");
    fs::create_directory(dir_->path() / "sub");
    QStringList arguments;
    for (const QString& name : names) arguments << Q(dir_->path() / name.toStdString());
    QList<fs::path> files;
    for (const QString& name : shown) files << dir_->path() / name.toStdString();

    qinghe::MainWindow window;
    window.show();
    if (dialog.isEmpty()) {  // nothing opens: OpenFiles returns at once
      window.OpenFiles(arguments);
      QVERIFY(window.findChildren<QDialog*>().isEmpty());
      return;
    }
    const ModalSeen seen = AwaitModalShowing(files);
    window.OpenFiles(arguments);
    QCOMPARE(seen->className, dialog);
    QVERIFY(seen->showsFiles);
  }

  // Buttons without a dialog that takes files take no drop.
  void buttonsWithoutFilesTakeNoDrop() {
    const fs::path a = dir_->Write("a.txt", "a");
    qinghe::MainWindow window;
    window.show();
    for (const char* name : {"BtnDevelop", "BtnContact", "BtnExit"}) {
      QCOMPARE(Drop(window.findChild<QPushButton*>(name), Urls({a})), Qt::IgnoreAction);
    }
  }

 private:
  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<TempDir> dir_;
};

QTEST_MAIN(FileDropTest)
#include "FileDropTest.moc"
