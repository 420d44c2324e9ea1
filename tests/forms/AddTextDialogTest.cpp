/*
 * Drives qinghe::AddTextDialog through its widgets. It has a file list panel, Memo1 for lines put
 * at the start of each file, Memo2 for lines put at the end, and start and close buttons.
 * ScriptedDesktop records each message box shown. The tests cover the texts and tab order, the
 * warning for an empty list, and how typed lines are encoded and joined with CR LF. They also
 * check the refusal when GBK cannot hold a character, a cancel during the run, and stopping at a
 * file that cannot be written.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "AddTextDialog.h"
#include "CancelWhenProgressShows.h"
#include "Child.h"
#include "FileListPanel.h"
#include "FileSizeLimit.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace {

// Turns a path into the QString form the panel takes, through the narrow path.string().
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

class AddTextDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsItsControlsInTabOrder() {
    qinghe::AddTextDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加字符"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtnAdd")->text(), QStringLiteral("开始添加"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtbClose")->text(), QStringLiteral("取消"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.append(label->text());
    for (const char* text : {"友情提示：文件添加字符前最好先备份。", "文件开头字符：",
                             "文件结尾字符：", "说明：只在文件开头和结尾添加字符。"}) {
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The list ends with its first widget again, so the tab chain must wrap back round to where it
    // started.
    const QList<QWidget*> order = {Panel(&dialog)->addButton(),
                                   Panel(&dialog)->deleteButton(),
                                   Panel(&dialog)->clearButton(),
                                   Child<QPlainTextEdit>(&dialog, "Memo1"),
                                   Child<QPlainTextEdit>(&dialog, "Memo2"),
                                   Child<QPushButton>(&dialog, "BtnAdd"),
                                   Child<QPushButton>(&dialog, "BtbClose"),
                                   Panel(&dialog)->list(),
                                   Panel(&dialog)->addButton()};
    // Tabbing size-1 times from the first widget must visit the rest in order.
    QCOMPARE(TabChain(order.first(), order.size() - 1), order.mid(1));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
  }

  // Start with no files listed gives a warning and moves focus to the panel's add button.
  void RefusesEmptyList() {
    ScriptedDesktop desktop;
    qinghe::AddTextDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Child<QPushButton>(&dialog, "BtnAdd")->setFocus();
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    QCOMPARE(desktop.last().text, QStringLiteral("请先添加文件！"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(QApplication::focusWidget(), Panel(&dialog)->addButton());
  }

  void AddsTypedLinesAroundEveryListedFile() {
    ScriptedDesktop desktop;
    TempDir dir;
    const auto first = dir.Write("1.txt", "x");
    const auto second = dir.Write("2.txt", "a\nb\n");
    qinghe::AddTextDialog dialog;
    // gone.txt does not exist, yet only one message box shows: the success message. So a missing
    // entry is passed over without a message of its own.
    Panel(&dialog)->AddFiles({Q(first), Q(dir / "gone.txt"), Q(second)});
    // A line longer than the box is wide stays one line.
    const QString longLine(200, QChar(u'长'));
    Child<QPlainTextEdit>(&dialog, "Memo1")->setPlainText(longLine);
    Child<QPlainTextEdit>(&dialog, "Memo2")->setPlainText(QStringLiteral("E1\n结尾\n"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("添加字符成功！"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    std::string start;
    for (int i = 0; i < 200; ++i) start += "\xB3\xA4";  // 长
    // The start line goes in front and the Memo2 lines at the end. Existing LF line ends become CR
    // LF. Memo2's trailing newline is dropped, so the file ends with no line break.
    QCOMPARE(ReadBytes(first), start + "\r\nx\r\nE1\r\n\xBD\xE1\xCE\xB2");
    QCOMPARE(ReadBytes(second), start + "\r\na\r\nb\r\nE1\r\n\xBD\xE1\xCE\xB2");
  }

  void KeepsAUtf8NovelInUtf8AndRefusesWhatGbkCannotHold() {
    ScriptedDesktop desktop;
    TempDir dir;
    // The file starts with a UTF-8 byte-order mark, which is kept along with UTF-8 for the added
    // line.
    const auto utf8 = dir.Write("utf8.txt", "\xEF\xBB\xBF第一章 开始\n");
    const auto gbk = dir.Write("gbk.txt", "x");
    qinghe::AddTextDialog dialog;
    Panel(&dialog)->AddFiles({Q(utf8)});
    Child<QPlainTextEdit>(&dialog, "Memo1")->setPlainText(QStringLiteral("😀序"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    QCOMPARE(desktop.last().text, QStringLiteral("添加字符成功！"));
    QCOMPARE(ReadBytes(utf8), std::string("\xEF\xBB\xBF😀序\r\n第一章 开始\r\n"));

    Panel(&dialog)->AddFiles({Q(gbk)});
    // The list now holds a plain "x" file taken as GBK. The emoji cannot be written in GBK, so the
    // dialog refuses before writing anything: the UTF-8 file, already edited once, keeps exactly
    // its earlier bytes.
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    QCOMPARE(desktop.shown.size(), 2);
    QCOMPARE(desktop.last().text, QStringLiteral("“😀”无法用 GBK 编码表示，未修改任何文件。"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(utf8), std::string("\xEF\xBB\xBF😀序\r\n第一章 开始\r\n"));
    QCOMPARE(ReadBytes(gbk), std::string("x"));
  }

  // The same novel listed a hundred times gets one start line per edit. Stopped, the
  // dialog says how many edits were done, and the novel holds exactly that many lines: the
  // rewrite that was under way when 取消 came was dropped.
  void CancelStopsAndKeepsWhatWasDone() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string body = LongNovelBody();
    const auto novel = dir.Write("novel.txt", body);
    qinghe::AddTextDialog dialog;
    // The same path a hundred times, so each finished edit adds one more "S" line to the one
    // novel.
    Panel(&dialog)->AddFiles(QStringList(100, Q(novel)));
    Child<QPlainTextEdit>(&dialog, "Memo1")->setPlainText(QStringLiteral("S"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Clicks the progress dialog's cancel once it shows, so the run stops part way through.
    CancelWhenProgressShows cancel;
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    QVERIFY(cancel.clicked());
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Information);
    // Reads back the number of edits the message reports. A negative result means the text could
    // not be parsed.
    const int count = FilesDoneBeforeCancel(desktop.last().text);
    QVERIFY2(count >= 0, qPrintable(desktop.last().text));
    QVERIFY(count < 100);
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "S\r\n";
    QVERIFY(ReadBytes(novel) == lines + body);
    // Only the novel is left in the directory, so the dropped rewrite left no temporary file
    // behind.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }

  void StopsAtFileThatCannotBeWritten() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string big(4096, 'a');
    const auto first = dir.Write("1.txt", "a");
    const auto second = dir.Write("2.txt", big);
    const auto third = dir.Write("3.txt", "a");
    qinghe::AddTextDialog dialog;
    Panel(&dialog)->AddFiles({Q(first), Q(second), Q(third)});
    {
      // The limit holds only inside this block. The test expects the 4096-byte file to fail under
      // it while the one-byte files go through.
      FileSizeLimit limit(1000);
      QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    }
    QCOMPARE(desktop.shown.size(), 1);
    QVERIFY(desktop.last().text.contains(Q(second)));
    // The busy cursor set during the run must be gone after the error.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ReadBytes(first), std::string("a\r\n"));
    QCOMPARE(ReadBytes(second), big);
    QCOMPARE(ReadBytes(third), std::string("a"));
  }
};

QTEST_MAIN(AddTextDialogTest)
#include "AddTextDialogTest.moc"
