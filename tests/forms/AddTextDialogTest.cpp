#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "AddTextDialog.h"
#include "Child.h"
#include "FileListPanel.h"
#include "FileSizeLimit.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace {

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
    const QList<QWidget*> order = {Panel(&dialog)->addButton(),
                                   Panel(&dialog)->deleteButton(),
                                   Panel(&dialog)->clearButton(),
                                   Child<QPlainTextEdit>(&dialog, "Memo1"),
                                   Child<QPlainTextEdit>(&dialog, "Memo2"),
                                   Child<QPushButton>(&dialog, "BtnAdd"),
                                   Child<QPushButton>(&dialog, "BtbClose"),
                                   Panel(&dialog)->list(),
                                   Panel(&dialog)->addButton()};
    QCOMPARE(TabChain(order.first(), order.size() - 1), order.mid(1));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
  }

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
    Panel(&dialog)->AddFiles({Q(first), Q(dir / "gone.txt"), Q(second)});
    // A line longer than the box is wide stays one line.
    const QString longLine(200, QChar(u'长'));
    Child<QPlainTextEdit>(&dialog, "Memo1")->setPlainText(longLine);
    Child<QPlainTextEdit>(&dialog, "Memo2")->setPlainText(QStringLiteral("E1\n结尾\n"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    bool waiting = false;
    desktop.onShown = [&](const auto&) { waiting = QApplication::overrideCursor() != nullptr; };
    QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("添加字符成功！"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QVERIFY(waiting);
    QVERIFY(!QApplication::overrideCursor());
    std::string start;
    for (int i = 0; i < 200; ++i) start += "\xB3\xA4";  // 长
    QCOMPARE(ReadBytes(first), start + "\r\nx\r\nE1\r\n\xBD\xE1\xCE\xB2");
    QCOMPARE(ReadBytes(second), start + "\r\na\r\nb\r\nE1\r\n\xBD\xE1\xCE\xB2");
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
      FileSizeLimit limit(1000);
      QTest::mouseClick(Child<QPushButton>(&dialog, "BtnAdd"), Qt::LeftButton);
    }
    QCOMPARE(desktop.shown.size(), 1);
    QVERIFY(desktop.last().text.contains(Q(second)));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ReadBytes(first), std::string("a\r\n"));
    QCOMPARE(ReadBytes(second), big);
    QCOMPARE(ReadBytes(third), std::string("a"));
  }
};

QTEST_MAIN(AddTextDialogTest)
#include "AddTextDialogTest.moc"
