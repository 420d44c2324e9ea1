/*
 * Tests the add-text dialog, which writes the lines typed in its two boxes at the start and end of
 * every listed file. The tests cover its captions and tab order, the warning for an empty list,
 * the bytes written, and stopping at a file that cannot be rewritten. A ScriptedDesktop records
 * each message shown. TempDir provides real files whose bytes are read back with ReadBytes.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "FileListPanel.h"
#include "FileSizeLimit.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"
#include "UFrmAdd.h"

namespace {

// Turns a path into the QString form that the file list accepts.
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

class FrmAddTest : public QObject {
  Q_OBJECT

 private slots:
  // The list of widgets ends with the one it starts from, so the comparison also checks that
  // tabbing from the last control comes back to the first.
  void ShowsItsControlsInTabOrder() {
    TFrmAdd dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加字符"));
    QCOMPARE(dialog.BtnAdd->text(), QStringLiteral("开始添加"));
    QCOMPARE(dialog.BtbClose->text(), QStringLiteral("取消"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.append(label->text());
    for (const char* text : {"友情提示：文件添加字符前最好先备份。", "文件开头字符：",
                             "文件结尾字符：", "说明：只在文件开头和结尾添加字符。"}) {
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QList<QWidget*> order = {dialog.Files->BtnAddFiles,
                                   dialog.Files->BtnDelete,
                                   dialog.Files->BtnClear,
                                   dialog.Memo1,
                                   dialog.Memo2,
                                   dialog.BtnAdd,
                                   dialog.BtbClose,
                                   dialog.Files->LvFiles,
                                   dialog.Files->BtnAddFiles};
    // Starts from the first widget and compares the widgets reached by tabbing with all the
    // widgets after the first in the list.
    QCOMPARE(TabChain(order.first(), order.size() - 1), order.mid(1));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
  }

  // The dialog must be active and the button focused, so that the later focus check shows the
  // focus moving to the add-files button.
  void RefusesEmptyList() {
    ScriptedDesktop desktop;
    TFrmAdd dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.BtnAdd->setFocus();
    QTest::mouseClick(dialog.BtnAdd, Qt::LeftButton);
    QCOMPARE(desktop.last().text, QStringLiteral("请先添加文件！"));
    QCOMPARE(desktop.last().icon, TDesktop::Icon::Warning);
    QCOMPARE(QApplication::focusWidget(), dialog.Files->BtnAddFiles);
  }

  // gone.txt is listed but never created. Only one message appears, the success message, so the
  // missing file raises no message of its own.
  void AddsTypedLinesAroundEveryListedFile() {
    ScriptedDesktop desktop;
    TempDir dir;
    const auto first = dir.Write("1.txt", "x");
    const auto second = dir.Write("2.txt", "a\nb\n");
    TFrmAdd dialog;
    dialog.Files->AddFiles({Q(first), Q(dir / "gone.txt"), Q(second)});
    // A line longer than the box is wide stays one line.
    const QString longLine(200, QChar(u'长'));
    dialog.Memo1->setPlainText(longLine);
    dialog.Memo2->setPlainText(QStringLiteral("E1\n结尾\n"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    bool waiting = false;
    // Records whether a waiting cursor is up at the moment the message appears. The checks below
    // then show it is removed after the message.
    desktop.onShown = [&](const auto&) { waiting = QApplication::overrideCursor() != nullptr; };
    QTest::mouseClick(dialog.BtnAdd, Qt::LeftButton);
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("添加字符成功！"));
    QCOMPARE(desktop.last().icon, TDesktop::Icon::Warning);
    QVERIFY(waiting);
    QVERIFY(!QApplication::overrideCursor());
    std::string start;
    // Each 长 is written as the two bytes shown rather than in UTF-8, so the expected file content
    // is built from bytes.
    for (int i = 0; i < 200; ++i) start += "\xB3\xA4";  // 长
    // Lines are joined with CRLF. "x" has no line end and gains one before the end text. The
    // trailing newline typed in the end box adds no CRLF after the last line.
    QCOMPARE(ReadBytes(first), start + "\r\nx\r\nE1\r\n\xBD\xE1\xCE\xB2");
    QCOMPARE(ReadBytes(second), start + "\r\na\r\nb\r\nE1\r\n\xBD\xE1\xCE\xB2");
  }

  // Both boxes are left empty, so a rewritten file only gains line ends. "a" becomes "a\r\n".
  void StopsAtFileThatCannotBeWritten() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string big(4096, 'a');
    const auto first = dir.Write("1.txt", "a");
    const auto second = dir.Write("2.txt", big);
    const auto third = dir.Write("3.txt", "a");
    TFrmAdd dialog;
    dialog.Files->AddFiles({Q(first), Q(second), Q(third)});
    {
      // Only the click runs while limit is in scope. The 4096-byte second file is the one that
      // fails, as the checks below show: one message naming it, the first file rewritten, and the
      // second and third left as they were.
      FileSizeLimit limit(1000);
      QTest::mouseClick(dialog.BtnAdd, Qt::LeftButton);
    }
    QCOMPARE(desktop.shown.size(), 1);
    QVERIFY(desktop.last().text.contains(Q(second)));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ReadBytes(first), std::string("a\r\n"));
    QCOMPARE(ReadBytes(second), big);
    QCOMPARE(ReadBytes(third), std::string("a"));
  }
};

QTEST_MAIN(FrmAddTest)
#include "FrmAddTest.moc"
