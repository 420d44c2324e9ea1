/*
 * Tests the file list panel: adding picked files in order, deleting selected rows by button or
 * Delete key, clearing, sorting by a clicked heading, and the item comparison used to sort. A
 * ScriptedDesktop in each test supplies the answers of the file picker from its queue and records
 * each picker title. Most tests read the visible rows back through the Column helper and also
 * check Paths(), so the visible rows and the panel's path list are compared together.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "Child.h"
#include "FileListPanel.h"
#include "ScriptedDesktop.h"

namespace {

// Collects the text of one column from every top-level row, top to bottom, so that a whole column
// can be compared in one step.
QStringList Column(const qinghe::FileListPanel& panel, int column) {
  QStringList texts;
  for (int row = 0; row < panel.list()->topLevelItemCount(); ++row)
    texts.append(panel.list()->topLevelItem(row)->text(column));
  return texts;
}

}  // namespace

class FileListPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Each click on the add button takes the next queued list of paths. The third click finds the
  // queue empty and acts as a cancelled picker, yet its title is still recorded. A path picked
  // twice gives two rows. The folder column keeps its trailing slash, so "/c.txt" shows "/".
  void AddsEveryChosenFileInOrder() {
    ScriptedDesktop desktop;
    qinghe::FileListPanel panel;
    QCOMPARE(panel.list()->headerItem()->text(0), QStringLiteral("文件名称"));
    QCOMPARE(panel.list()->headerItem()->text(1), QStringLiteral("所在文件夹"));
    desktop.openManies.enqueue({"/a/b.txt", "/c.txt"});
    desktop.openManies.enqueue({"/a/b.txt"});
    QTest::mouseClick(panel.addButton(), Qt::LeftButton);
    QTest::mouseClick(panel.addButton(), Qt::LeftButton);
    QTest::mouseClick(panel.addButton(), Qt::LeftButton);  // cancelled: nothing changes
    QCOMPARE(desktop.pickerTitles, QStringList(3, QStringLiteral("添加文件")));
    QCOMPARE(Column(panel, 0), (QStringList{"b.txt", "c.txt", "b.txt"}));
    QCOMPARE(Column(panel, 1), (QStringList{"/a/", "/", "/a/"}));
    QCOMPARE(panel.Paths(), (QStringList{"/a/b.txt", "/c.txt", "/a/b.txt"}));
    QCOMPARE(panel.NativePaths().at(1), std::filesystem::path("/c.txt"));
  }

  void DeletesEverySelectedRowAndClears() {
    ScriptedDesktop desktop;
    qinghe::FileListPanel panel;
    panel.AddFiles({"/1.txt", "/2.txt", "/3.txt", "/4.txt", "/5.txt"});
    QTest::mouseClick(panel.deleteButton(), Qt::LeftButton);  // nothing selected
    QCOMPARE(panel.Paths().size(), 5);
    for (int row : {0, 2, 4}) panel.list()->topLevelItem(row)->setSelected(true);
    QTest::mouseClick(panel.deleteButton(), Qt::LeftButton);
    QCOMPARE(panel.Paths(), (QStringList{"/2.txt", "/4.txt"}));
    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    QVERIFY(panel.IsEmpty());
    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    QVERIFY(panel.IsEmpty());
  }

  // The Delete key removes the selected rows while the list has the focus, and only then.
  void DeleteKeyRemovesTheSelectedRows() {
    // The panel is shown and waited on until active, because key clicks are only delivered to a
    // focused widget in an active window. Delete sent to the add button leaves all three rows.
    ScriptedDesktop desktop;
    qinghe::FileListPanel panel;
    panel.AddFiles({"/1.txt", "/2.txt", "/3.txt"});
    panel.show();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    for (int row : {0, 2}) panel.list()->topLevelItem(row)->setSelected(true);
    panel.addButton()->setFocus();
    QTest::keyClick(panel.addButton(), Qt::Key_Delete);
    QCOMPARE(panel.Paths().size(), 3);
    panel.list()->setFocus();
    QTest::keyClick(panel.list(), Qt::Key_Delete);
    QCOMPARE(panel.Paths(), QStringList{"/2.txt"});
  }

  // The flag is set by hand because it is shared by every panel and keeps its value across tests.
  void SortsByClickedColumnInAlternatingDirections() {
    qinghe::sortAscending = false;  // as at program start
    qinghe::FileListPanel panel;
    panel.EnableColumnSort();
    panel.AddFiles({"/y/A.txt", "/x/b.txt", "/z/a.TXT"});
    // Clicks 5 pixels inside the given section, halfway down the header, so that the header sees a
    // click on that column.
    auto clickHeading = [&](int column) {
      QHeaderView* header = panel.list()->header();
      const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Folding makes "A.txt" and "a.TXT" compare equal, and "b.txt" sorts above both. After the
    // click the flag reads true, and the next heading click gives ascending order and sets it back
    // to false.
    clickHeading(0);  // descending; A.txt and a.TXT are equal and keep their order
    QCOMPARE(Column(panel, 0), (QStringList{"b.txt", "A.txt", "a.TXT"}));
    QVERIFY(qinghe::sortAscending);
    clickHeading(1);
    QCOMPARE(Column(panel, 1), (QStringList{"/x/", "/y/", "/z/"}));
    QVERIFY(!qinghe::sortAscending);
    panel.AddFiles({"/a/0.txt"});  // appended, unsorted
    QCOMPARE(Column(panel, 0).last(), QStringLiteral("0.txt"));
  }

  // Each case states the sign of the comparison when ascending. "Z" is above "a" because only
  // lowercase ASCII is folded to uppercase, so 'a' compares as 'A' (0x41). The same fold puts '_'
  // (0x5F) above 'a'.
  void ComparesBytesWithOnlyAsciiLettersFolded() {
    qinghe::sortAscending = true;
    struct Case {
      const char* a;
      const char* b;
      int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"ab", "abc", -1},
        {"Z", "a", 1},                // 'Z' > 'A'
        {"_", "a", 1},                // '_' (0x5F) > 'A' (0x41)
        {"\xC3\xA9", "\xC3\x89", 1},  // é, É: not folded
    };
    for (const Case& c : cases) {
      QTreeWidgetItem a({QString::fromUtf8(c.a)}), b({QString::fromUtf8(c.b)});
      const int result = qinghe::CompareFileItems(&a, &b, 0);
      // Reduces the result to -1, 0 or 1, because only its sign is fixed.
      QCOMPARE((result > 0) - (result < 0), c.sign);
      // With sortAscending false the result must be exactly negated, not just opposite in sign.
      // The flag is set back so the next case starts ascending.
      qinghe::sortAscending = false;
      QCOMPARE(qinghe::CompareFileItems(&a, &b, 0), -result);
      qinghe::sortAscending = true;
    }
  }
};

QTEST_MAIN(FileListPanelTest)
#include "FileListPanelTest.moc"
