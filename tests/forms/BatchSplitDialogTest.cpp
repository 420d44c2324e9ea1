/*
 * Drives the batch-split dialog through a scripted desktop: files and an output folder are fed to
 * its pickers, its fields are set, and its start button is clicked. Each start either refuses with
 * one message and a focus move, or opens a modal progress dialog that Watch follows through its
 * caption, detail text, bar and result. The member desktop_ records messages, picker titles and
 * opened folders across the slots, so init empties those records before each one. Output is
 * checked byte for byte in temporary folders, where a size of 2 gives parts of 2048 bytes and a
 * last part holding the rest.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "BatchProgressDialog.h"
#include "BatchSplitDialog.h"
#include "Child.h"
#include "FileListPanel.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Converts a filesystem path to the QString the dialogs take and show, going through
// path.string().
QString Q(const fs::path& path) {
  return QString::fromStdString(path.string());
}

// What the progress dialog showed at each file: caption, detail text and bar.
struct Seen {
  // One entry per caption change, in the order the progress dialog showed the files.
  QStringList captions;
  // Read from TxtDetail at the moment each caption changes, so each entry pairs with the caption
  // at the same position.
  QStringList details;
  QList<int> barValues;  // every change of the bar
  // Stays -1 if the dialog never finished, which the result checks would then catch.
  int result = -1;       // how the dialog ended
};

// Follows the progress dialog that the batch opens; then calls atFile(dialog, index) on each
// file it shows.
void Watch(Seen& seen, std::function<void(qinghe::BatchProgressDialog*, int)> atFile = {}) {
  // The handler keeps seen by reference, so seen must outlive the progress dialog; every caller
  // declares it before clicking start, in the same scope.
  WhenModalShown([&seen, atFile](QWidget* modal) {
    auto* progress = qobject_cast<qinghe::BatchProgressDialog*>(modal);
    QVERIFY(progress);
    QCOMPARE(progress->windowTitle(), QStringLiteral("分割状态"));
    QCOMPARE(Child<QLabel>(progress, "TxtDetail")->text(), QStringLiteral("分割信息"));
    QCOMPARE(Child<QTimer>(progress, "TimerDoit")->interval(), 1000);
    // The caption carries the index of the file being cut, read back with toInt; the expected
    // captions "0" to "3" in cutsEveryFileUnderTheProgressDialog show this numbering.
    QObject::connect(progress, &QWidget::windowTitleChanged, [&seen, progress, atFile](auto title) {
      seen.captions << title;
      seen.details << Child<QLabel>(progress, "TxtDetail")->text();
      if (atFile) atFile(progress, title.toInt());
    });
    // Records every value the bar takes, so a bar that skipped or went back would show in
    // barValues.
    QObject::connect(Child<QProgressBar>(progress, "ProgressBar1"), &QProgressBar::valueChanged,
                     [&seen](int value) { seen.barValues << value; });
    // finished reports Accepted after a full run and Rejected after a cancel, as the tests below
    // expect.
    QObject::connect(progress, &QDialog::finished, [&seen](int result) { seen.result = result; });
  });
}

}  // namespace

// Each private slot is a test; QTEST_MAIN runs them in declaration order, with init before each
// one.
class BatchSplitDialogTest : public QObject {
  Q_OBJECT

 private:
  // Shared by all slots: its queues hand answers to the dialogs' pickers, and its lists record
  // what was shown, picked and opened.
  ScriptedDesktop desktop_;

  // A shown dialog listing files, with the folder picked through its button.
  std::unique_ptr<qinghe::BatchSplitDialog> Form(const QStringList& files, const QString& folder) {
    auto form = std::make_unique<qinghe::BatchSplitDialog>();
    // Only with files is the add button clicked, so an empty list leaves the picker queue alone
    // and the list empty.
    if (!files.isEmpty()) {
      desktop_.openManies.enqueue(files);
      QTest::mouseClick(Panel(form)->addButton(), Qt::LeftButton);
    }
    // An empty folder skips the browse button, leaving TxtFolderPath blank, as the "no folder" row
    // needs.
    if (!folder.isEmpty()) {
      desktop_.folders.enqueue(folder);
      QTest::mouseClick(Child<QPushButton>(form, "BtnBrowse"), Qt::LeftButton);
    }
    form->show();
    form->activateWindow();
    // qFatal ends the whole run, since every later step needs this dialog to be the active window.
    if (!QTest::qWaitForWindowActive(form.get())) qFatal("the dialog did not become active");
    // Parks focus on the close button so each later focus check shows where the dialog itself
    // moved it.
    Child<QPushButton>(form, "BtbClose")->setFocus();
    return form;
  }

 private slots:
  // Clears only the records; answers still queued for the pickers are left as they are.
  void init() {
    desktop_.shown.clear();
    desktop_.pickerTitles.clear();
    desktop_.opened.clear();
  }

  void opensWithItsDefaultsAndSwitchesTheOptions() {
    auto form = Form({}, {});
    QCOMPARE(form->windowTitle(), QStringLiteral("批量分割"));
    QVERIFY(!Panel(form)->list()->header()->sectionsClickable());
    QVERIFY(Child<QLineEdit>(form, "TxtFolderPath")->isReadOnly());
    // Splitting by size is the default, so the count field starts disabled while keeping its 3.
    QVERIFY(Child<QRadioButton>(form, "RBtnSplit2")->isChecked());
    QCOMPARE(Child<QLineEdit>(form, "TxtSize")->text(), QStringLiteral("500"));
    QCOMPARE(Child<QLineEdit>(form, "TxtCount")->text(), QStringLiteral("3"));
    QVERIFY(!Child<QLineEdit>(form, "TxtCount")->isEnabled());
    QVERIFY(Child<QCheckBox>(form, "ChBOpen")->isChecked());
    QCOMPARE(Child<QPushButton>(form, "BtnBrowse")->text(), QStringLiteral("浏览&(&B)..."));
    QCOMPARE(Child<QPushButton>(form, "BtnReplace")->text(), QStringLiteral("开始替换"));

    // Choosing the count option swaps which field is enabled and puts focus in the count field
    // with its text selected, ready to be typed over.
    QTest::mouseClick(Child<QRadioButton>(form, "RBtnSplit1"), Qt::LeftButton);
    QVERIFY(Child<QLineEdit>(form, "TxtCount")->isEnabled() &&
            !Child<QLineEdit>(form, "TxtSize")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(form, "TxtCount"));
    QCOMPARE(Child<QLineEdit>(form, "TxtCount")->selectedText(), QStringLiteral("3"));
    QTest::mouseClick(Child<QRadioButton>(form, "RBtnSplit2"), Qt::LeftButton);
    QVERIFY(Child<QLineEdit>(form, "TxtSize")->isEnabled() &&
            !Child<QLineEdit>(form, "TxtCount")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(form, "TxtSize"));

    // No folder is queued, so the picker returns nothing: its title is recorded but the path field
    // keeps its empty text.
    QTest::mouseClick(Child<QPushButton>(form, "BtnBrowse"),
                      Qt::LeftButton);  // cancelled: the text stays
    QCOMPARE(desktop_.pickerTitles, QStringList{QStringLiteral("请选择输出目录")});
    QCOMPARE(Child<QLineEdit>(form, "TxtFolderPath")->text(), QString());
  }

  // Each row sets up one refusal: whether the list holds the file, which folder is picked, the
  // split mode and both fields, then the expected message, whether it carries the warning icon and
  // where focus lands.
  void refusesBeforeTheBatchStarts_data() {
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("folder");  // "out" for the output folder that exists
    QTest::addColumn<bool>("byCount");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("focus");
    // Only the empty list is refused with the warning icon; every other row expects no icon.
    QTest::newRow("empty list") << false << "out" << false << "500"
                                << "3"
                                << "请先添加文件！" << true << "BtnAddFiles";
    QTest::newRow("no folder") << true << "" << false << "500"
                               << "3"
                               << "输出的文件夹不存在!" << false << "BtnBrowse";
    // "gone" names a folder under the temporary directory that is never created, so a path is
    // picked but absent.
    QTest::newRow("missing folder") << true << "gone" << false << "500"
                                    << "3"
                                    << "输出的文件夹不存在!" << false << "BtnBrowse";
    // The trailing space in "5 " is enough to make the size invalid; the count "x" is not looked
    // at when splitting by size.
    QTest::newRow("size not a number") << true << "out" << false << "5 "
                                       << "x"
                                       << "分割大小无效，请重新输入!" << false << "TxtSize";
    QTest::newRow("size too small")
        << true << "out" << false << "1"
        << "3"
        << "分割大小应大于1KB，且小于10240KB，请重新输入!" << false << "TxtSize";
    // The size field holds "abc" here, yet the message is about the count, since the count option
    // is chosen.
    QTest::newRow("count not a number") << true << "out" << true << "abc"
                                        << ""
                                        << "分割份数无效，请全新输入!" << false << "TxtCount";
    // A count of 500 is refused, matching the upper bound the message names.
    QTest::newRow("count too large")
        << true << "out" << true << "500"
        << "500"
        << "分割份数应大于1，且小于500，请重新输入!" << false << "TxtCount";
  }
  void refusesBeforeTheBatchStarts() {
    QFETCH(bool, listed);
    QFETCH(QString, folder);
    QFETCH(bool, byCount);
    QFETCH(QString, size);
    QFETCH(QString, count);
    QFETCH(QString, message);
    QFETCH(bool, warning);
    QFETCH(QString, focus);
    TempDir dir;
    fs::create_directory(dir / "out");
    const QStringList files{Q(dir.Write("novel.txt", std::string(3000, 'a')))};
    // An empty folder column passes an empty string, so Form skips the browse button.
    auto form =
        Form(listed ? files : QStringList{}, folder.isEmpty() ? "" : Q(dir / folder.toStdString()));
    if (byCount) QTest::mouseClick(Child<QRadioButton>(form, "RBtnSplit1"), Qt::LeftButton);
    Child<QLineEdit>(form, "TxtSize")->setText(size);
    Child<QLineEdit>(form, "TxtCount")->setText(count);
    // Focus is parked again after the fields change, so the focus check reads only what the
    // refusal did.
    Child<QPushButton>(form, "BtbClose")->setFocus();
    QTest::mouseClick(Child<QPushButton>(form, "BtnReplace"), Qt::LeftButton);
    // Exactly one message per refused start, and the still-empty output folder shows no part was
    // written.
    QCOMPARE(desktop_.shown.size(), 1);
    QCOMPARE(desktop_.last().text, message);
    QCOMPARE(desktop_.last().icon,
             warning ? qinghe::Desktop::Icon::Warning : qinghe::Desktop::Icon::None);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(fs::is_empty(dir / "out"));
  }

  void cutsEveryFileUnderTheProgressDialog_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("open the folder") << true;
    QTest::newRow("leave it closed") << false;
  }
  void cutsEveryFileUnderTheProgressDialog() {
    QFETCH(bool, open);
    TempDir dir;
    fs::create_directories(dir / "in" / "other");
    fs::create_directory(dir / "out");
    // With 2048-byte parts: a.txt (3000) leaves 952 bytes in a02, b.txt (5000) needs three parts
    // with 904 in b03, the 2049-byte a.b.txt leaves 1 byte in a.b02.txt, and d (4096) splits into
    // two full parts named without an extension.
    const QStringList files{Q(dir.Write("in/a.txt", std::string(3000, 'a'))),
                            Q(dir.Write("in/b.txt", std::string(5000, 'b'))),
                            Q(dir.Write("in/other/a.b.txt", std::string(2049, 'c'))),
                            Q(dir.Write("in/d", std::string(4096, 'd')))};
    // Each file gets a folder named after its name up to the last dot, so "a.b.txt" goes to a.b
    // and "d" to d, all directly under out even from a subfolder.
    auto form = Form(files, Q(dir / "out"));
    // The size is taken in kilobytes: "2" gives 2048-byte parts, as the byte counts checked below
    // show.
    Child<QLineEdit>(form, "TxtSize")->setText("2");
    Child<QCheckBox>(form, "ChBOpen")->setChecked(open);
    Seen seen;
    Watch(seen);
    QTest::mouseClick(Child<QPushButton>(form, "BtnReplace"), Qt::LeftButton);

    QCOMPARE(seen.result, int(QDialog::Accepted));
    QCOMPARE(seen.captions, (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(seen.details, (QStringList{files[0] + " → a", files[1] + " → b", files[2] + " → a.b",
                                        files[3] + " → d"}));
    // The bar moves one step per file, ending at the number of files.
    QCOMPARE(seen.barValues, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(desktop_.shown.size(), 1);
    QCOMPARE(desktop_.last().text, QStringLiteral("分割文件成功!"));
    QCOMPARE(desktop_.last().icon, qinghe::Desktop::Icon::Information);
    // The output folder is opened only when ChBOpen is checked, and then once.
    QCOMPARE(desktop_.opened,
             open ? QList<QUrl>{QUrl::fromLocalFile(Q(dir / "out"))} : QList<QUrl>{});
    QCOMPARE(ReadBytes(dir / "out" / "a" / "a02.txt"), std::string(3000 - 2048, 'a'));
    QCOMPARE(ReadBytes(dir / "out" / "b" / "b03.txt"), std::string(5000 - 4096, 'b'));
    QCOMPARE(ReadBytes(dir / "out" / "a.b" / "a.b02.txt"), std::string(1, 'c'));
    QCOMPARE(ReadBytes(dir / "out" / "d" / "d02"), std::string(2048, 'd'));
  }

  void namesTheFilesThatFailed() {
    TempDir dir;
    fs::create_directory(dir / "out");
    const QString missing = Q(dir / "missing.txt");
    // "tiny" is 4 bytes, less than one 2048-byte part, so it is refused as a size larger than the
    // file.
    const QString small = Q(dir.Write("small.txt", "tiny"));
    const QString good = Q(dir.Write("good.txt", std::string(3000, 'g')));
    // The failures are named in the order the files were given, with the good file between them
    // left out of the message.
    auto form = Form({missing, good, small}, Q(dir / "out"));
    Child<QLineEdit>(form, "TxtSize")->setText("2");
    Seen seen;
    Watch(seen);
    QTest::mouseClick(Child<QPushButton>(form, "BtnReplace"), Qt::LeftButton);
    // Failed files still let the run end Accepted, but the closing message becomes a warning
    // listing them.
    QCOMPARE(seen.result, int(QDialog::Accepted));
    QCOMPARE(desktop_.shown.size(), 1);
    QCOMPARE(desktop_.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(desktop_.last().text, "以下文件分割失败：\n文件不存在：" + missing +
                                       "\n分割大小大于文件大小,不能分割：" + small);
    // ChBOpen is left at its checked default here, yet with failures the folder is not opened.
    QVERIFY(desktop_.opened.isEmpty());
    // The good file between the two failures is still cut.
    QVERIFY(fs::exists(dir / "out" / "good" / "good02.txt"));
  }

  // Each file is cut into 512 parts, which takes far longer than the dialog takes to see the
  // second file start: the cancel surely falls while the second file is cut.
  void cancelStopsTheWorkerAfterTheCurrentFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("escape") << "escape";
    QTest::newRow("title bar") << "close";
  }
  void cancelStopsTheWorkerAfterTheCurrentFile() {
    QFETCH(QString, how);
    TempDir dir;
    fs::create_directories(dir / "out");
    // 1 MiB per file at 2048 bytes a part gives 1048576 / 2048 = 512 parts, so b512.txt is the
    // last part of b.
    constexpr std::size_t kSize = std::size_t{1} << 20;
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
      files << Q(dir.Write(name, std::string(kSize, name[0])));
    auto form = Form(files, Q(dir / "out"));
    Child<QLineEdit>(form, "TxtSize")->setText("2");
    bool stillShown = false;
    Seen seen;
    // Cancels only when the caption turns to index 1, that is when b.txt starts, in the way the
    // row names.
    Watch(seen, [&](qinghe::BatchProgressDialog* progress, int index) {
      if (index != 1) return;
      if (how == "button")
        QTest::mouseClick(Child<QPushButton>(progress, "BtnCancel"), Qt::LeftButton);
      if (how == "escape") QTest::keyClick(progress, Qt::Key_Escape);
      if (how == "close") progress->close();
      // Taken right after the cancel: the dialog must still be visible with its cancel button
      // disabled while the worker finishes the current file.
      stillShown = progress->isVisible() && !Child<QPushButton>(progress, "BtnCancel")->isEnabled();
    });
    QTest::mouseClick(Child<QPushButton>(form, "BtnReplace"), Qt::LeftButton);

    QVERIFY(stillShown);  // the dialog waited for the worker
    // A cancelled run ends Rejected, shows no closing message and opens no folder.
    QCOMPARE(seen.result, int(QDialog::Rejected));
    QVERIFY(desktop_.shown.isEmpty());
    QVERIFY(desktop_.opened.isEmpty());
    // The file being cut was cut whole; the ones after it were not begun.
    QCOMPARE(ReadBytes(dir / "out" / "b" / "b512.txt"), std::string(2048, 'b'));
    // a.txt finished before the cancel, so its last part exists too.
    QVERIFY(fs::exists(dir / "out" / "a" / "a512.txt"));
    QVERIFY(!fs::exists(dir / "out" / "c"));
    QVERIFY(!fs::exists(dir / "out" / "d"));
  }

  // Files of the same name go to folders of their own, which the detail text names.
  void filesOfTheSameNameGetFoldersOfTheirOwn() {
    TempDir dir;
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    fs::create_directory(dir / "out");
    // Both files have the stem x; the second gets folder x(2), and each x01.txt holds the first
    // 2048 bytes of its own source.
    const QStringList files{Q(dir.Write("one/x.txt", std::string(3000, '1'))),
                            Q(dir.Write("two/x.txt", std::string(3000, '2')))};
    auto form = Form(files, Q(dir / "out"));
    Child<QLineEdit>(form, "TxtSize")->setText("2");
    Seen seen;
    Watch(seen);
    QTest::mouseClick(Child<QPushButton>(form, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(seen.result, int(QDialog::Accepted));
    QCOMPARE(seen.details, (QStringList{files[0] + " → x", files[1] + " → x(2)"}));
    QCOMPARE(ReadBytes(dir / "out" / "x" / "x01.txt"), std::string(2048, '1'));
    QCOMPARE(ReadBytes(dir / "out" / "x(2)" / "x01.txt"), std::string(2048, '2'));
  }

  void cancelBeforeTheWorkerStartsCutsNothing() {
    TempDir dir;
    fs::create_directory(dir / "out");
    auto form = Form({Q(dir.Write("a.txt", std::string(3000, 'a')))}, Q(dir / "out"));
    Child<QLineEdit>(form, "TxtSize")->setText("2");
    int result = -1;
    // Clicks cancel the moment the progress dialog is shown, before any file is cut; the run must
    // end Rejected with no message and nothing in out.
    WhenModalShown([&result](QWidget* modal) {
      auto* progress = qobject_cast<qinghe::BatchProgressDialog*>(modal);
      QObject::connect(progress, &QDialog::finished, [&result](int r) { result = r; });
      QTest::mouseClick(Child<QPushButton>(progress, "BtnCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(form, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(desktop_.shown.isEmpty());
    QVERIFY(fs::is_empty(dir / "out"));
  }
};

// QTEST_MAIN supplies main and the QApplication the widgets need; the .moc include compiles the
// Q_OBJECT code of this file's class.
QTEST_MAIN(BatchSplitDialogTest)
#include "BatchSplitDialogTest.moc"
