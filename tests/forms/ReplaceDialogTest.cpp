/*
 * Drives the replace dialog through Qt Test. Each slot builds its own dialog, finds widgets by
 * object name through Child and the file list through Panel, then clicks or types. It then checks
 * the message the ScriptedDesktop recorded, where the focus went, and the exact bytes ReadBytes
 * finds on disk. Helpers such as CancelWhenProgressShows and FileSizeLimit are created just before
 * the click they affect. The sort test resets the shared qinghe::sortAscending flag first, because
 * its expected orders depend on that state.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "CancelWhenProgressShows.h"
#include "Child.h"
#include "FileListPanel.h"
#include "FileSizeLimit.h"
#include "LinkLabel.h"
#include "ReplaceDialog.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace {

// Turns a filesystem path into the QString form the file list takes, through the path's narrow
// string.
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Clicks 5 pixels into the given column's header section, halfway down, on the header's viewport,
// where the section clicks are received; the position is found from the section's viewport offset,
// so it still works if columns are resized.
void ClickHeading(qinghe::ReplaceDialog& dialog, int column) {
  QHeaderView* header = Panel(&dialog)->list()->header();
  const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class ReplaceDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The tab order list starts and ends with the add button, so it also checks that tabbing from
  // the last control wraps back to the first.
  void ShowsItsControlsInTabOrder() {
    qinghe::ReplaceDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("字符替换"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtnReplace")->text(), QStringLiteral("开始替换"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtbClose")->text(), QStringLiteral("取消"));
    QCOMPARE(Child<QLineEdit>(&dialog, "TxtSource")->maxLength(), 200);
    QCOMPARE(Child<QLineEdit>(&dialog, "TxtTarget")->maxLength(), 200);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.append(label->text());
    for (const char* text : {"友情提示：文件字符替换前最好先备份。", "原字符：", "替换为：",
                             "说明：一次批量替换多个不同字符串", "需要定制", "。"}) {
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QList<QWidget*> order = {Panel(&dialog)->addButton(),
                                   Panel(&dialog)->deleteButton(),
                                   Panel(&dialog)->clearButton(),
                                   Child<QLineEdit>(&dialog, "TxtSource"),
                                   Child<QLineEdit>(&dialog, "TxtTarget"),
                                   Child<QPushButton>(&dialog, "BtnReplace"),
                                   Child<QPushButton>(&dialog, "BtbClose"),
                                   Panel(&dialog)->list(),
                                   Panel(&dialog)->addButton()};
    // Walks 8 tab steps from the add button and compares them with every entry after the first,
    // ending on the add button again.
    QCOMPARE(TabChain(order.first(), order.size() - 1), order.mid(1));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
  }

  // The checks run in order: an empty list is refused even though the search text is set, and only
  // then is the search text checked.
  void RefusesEmptyListAndEmptySearchText() {
    ScriptedDesktop desktop;
    TempDir dir;
    const auto file = dir.Write("a.txt", "a");
    qinghe::ReplaceDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("a"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(desktop.last().text, QStringLiteral("请先添加文件！"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(QApplication::focusWidget(), Panel(&dialog)->addButton());

    Panel(&dialog)->AddFiles({Q(file)});
    // Blanks and a tab count as empty, so the search text is judged after trimming.
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral(" \t "));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(desktop.last().text, QStringLiteral("原字符不能为空，请重新输入！"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(&dialog, "TxtSource"));
    // Exactly one message per refused click, and the listed file keeps its single byte.
    QCOMPARE(desktop.shown.size(), 2);
    QCOMPARE(ReadBytes(file), std::string("a"));
  }

  // A missing file in the middle of the list neither stops the run nor adds a message.
  void ReplacesInEveryListedFile() {
    ScriptedDesktop desktop;
    TempDir dir;
    const auto first = dir.Write("1.txt", "xABCx abc");
    const auto second = dir.Write("2.txt", "\xB5\xDA\xD2\xBB\xD5\xC2\nAbc");  // 第一章
    qinghe::ReplaceDialog dialog;
    Panel(&dialog)->AddFiles({Q(first), Q(dir / "gone.txt"), Q(second)});
    // The leading and trailing blanks of both texts are dropped, and matching ignores case: "ABC",
    // "abc" and "Abc" all become "X". Every LF becomes CRLF, and a final CRLF is added, as in
    // "xABCx abc" becoming "xXx X\r\n".
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("  abc "));
    Child<QLineEdit>(&dialog, "TxtTarget")->setText(QStringLiteral(" X  "));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("替换字符成功！"));
    // The success message is expected with the warning icon.
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(first), std::string("xXx X\r\n"));
    QCOMPARE(ReadBytes(second), std::string("\xB5\xDA\xD2\xBB\xD5\xC2\r\nX\r\n"));

    // In the GBK file, the search and replacement texts are matched as GBK bytes, so only the two
    // bytes of the middle character change.
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("一"));
    Child<QLineEdit>(&dialog, "TxtTarget")->setText(QStringLiteral("二"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(ReadBytes(second), std::string("\xB5\xDA\xB6\xFE\xD5\xC2\r\nX\r\n"));

    // A UTF-8 novel takes the texts in UTF-8.
    const auto utf8 = dir.Write("3.txt", "第二章 重逢\n");
    Panel(&dialog)->AddFiles({Q(utf8)});
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(desktop.last().text, QStringLiteral("替换字符成功！"));
    QCOMPARE(ReadBytes(utf8), std::string("第二章 重逢\r\n"));
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("二"));
    Child<QLineEdit>(&dialog, "TxtTarget")->setText(QStringLiteral("三"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(ReadBytes(utf8), std::string("第三章 重逢\r\n"));
  }

  // The replacement cannot be written in GBK, so the dialog refuses before touching any file. Both
  // files contain the search text "?", so any write would show up as a change.
  void RefusesTextTheFilesCannotHold() {
    ScriptedDesktop desktop;
    TempDir dir;
    const auto first = dir.Write("1.txt", "a?");
    const auto second = dir.Write("2.txt", "b?");
    qinghe::ReplaceDialog dialog;
    Panel(&dialog)->AddFiles({Q(first), Q(second)});
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("?"));
    Child<QLineEdit>(&dialog, "TxtTarget")->setText(QStringLiteral("😀"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("“😀”无法用 GBK 编码表示，未修改任何文件。"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(first), std::string("a?"));
    QCOMPARE(ReadBytes(second), std::string("b?"));
  }

  // The same novel listed a hundred times: each replacement adds one "y" after the "x".
  // Stopped, the dialog says how many were done, and the novel holds exactly that many: the
  // rewrite that was under way when 取消 came was dropped.
  void CancelStopsAndKeepsWhatWasDone() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string body = LongNovelBody();
    const auto novel = dir.Write("novel.txt", "x\r\n" + body);
    qinghe::ReplaceDialog dialog;
    // The same path is listed 100 times, so each rewrite adds one more "y" to the count checked
    // below.
    Panel(&dialog)->AddFiles(QStringList(100, Q(novel)));
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("x"));
    Child<QLineEdit>(&dialog, "TxtTarget")->setText(QStringLiteral("xy"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CancelWhenProgressShows cancel;
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    QVERIFY(cancel.clicked());
    QCOMPARE(desktop.shown.size(), 1);
    // FilesDoneBeforeCancel gives a negative value when the message holds no count, and the
    // message is then printed with the failure.
    const int count = FilesDoneBeforeCancel(desktop.last().text);
    QVERIFY2(count >= 0, qPrintable(desktop.last().text));
    QVERIFY(count < 100);
    // For example, a count of 3 expects "xyyy\r\n" followed by the unchanged body.
    std::string expected(1, 'x');
    expected.append(static_cast<size_t>(count), 'y').append("\r\n").append(body);
    QVERIFY(ReadBytes(novel) == expected);
    // Only novel.txt is left in the folder, so the dropped rewrite left no extra file behind.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }

  // The size limit only lasts for the click. Rewriting the 4096-byte second file exceeds it, the
  // first file is already done, and the third is never reached.
  void StopsAtFileThatCannotBeWritten() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string big(4096, 'a');
    const auto first = dir.Write("1.txt", "a");
    const auto second = dir.Write("2.txt", big);
    const auto third = dir.Write("3.txt", "a");
    qinghe::ReplaceDialog dialog;
    Panel(&dialog)->AddFiles({Q(first), Q(second), Q(third)});
    Child<QLineEdit>(&dialog, "TxtSource")->setText(QStringLiteral("a"));
    Child<QLineEdit>(&dialog, "TxtTarget")->setText(QStringLiteral("b"));
    {
      FileSizeLimit limit(1000);
      QTest::mouseClick(Child<QPushButton>(&dialog, "BtnReplace"), Qt::LeftButton);
    }
    QCOMPARE(desktop.shown.size(), 1);
    // The failure message names the file that could not be written, and the busy cursor has been
    // restored.
    QVERIFY(desktop.last().text.contains(Q(second)));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ReadBytes(first), std::string("b\r\n"));
    QCOMPARE(ReadBytes(second), big);
    QCOMPARE(ReadBytes(third), std::string("a"));
  }

  void DevelopLinkOpensCustomDevelopmentDialog() {
    qinghe::ReplaceDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(
        OpenedBy([&] { QTest::mouseClick(Child<QLabel>(&dialog, "TxtDevelop"), Qt::LeftButton); }),
        QStringLiteral("qinghe::CustomDevelopmentDialog"));
  }

  void SortDirectionAlternatesAcrossDialogs() {
    // sortAscending is shared by every dialog, so it is reset to its startup value before the
    // first click.
    qinghe::sortAscending = false;  // as at program start
    const QStringList files = {"/1/b.txt", "/2/A.txt", "/3/c.txt"};
    qinghe::ReplaceDialog first;
    Panel(&first)->AddFiles(files);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    // Starting from false, the click sorts file names descending and ignoring case, giving c, b,
    // A.
    ClickHeading(first, 0);
    QCOMPARE(Panel(&first)->Paths(), (QStringList{"/3/c.txt", "/1/b.txt", "/2/A.txt"}));
    first.close();

    qinghe::ReplaceDialog second;
    Panel(&second)->AddFiles(files);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // The second dialog's first click reverses the direction left by the first dialog, giving
    // ascending A, b, c.
    ClickHeading(second, 0);
    QCOMPARE(Panel(&second)->Paths(), (QStringList{"/2/A.txt", "/1/b.txt", "/3/c.txt"}));
    // The next click, on column 1, flips the direction again and orders by that column, which puts
    // /3 before /2 and /1.
    ClickHeading(second, 1);
    QCOMPARE(Panel(&second)->Paths(), (QStringList{"/3/c.txt", "/2/A.txt", "/1/b.txt"}));
  }
};

QTEST_MAIN(ReplaceDialogTest)
#include "ReplaceDialogTest.moc"
