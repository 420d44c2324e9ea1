/*
 * Tests the merge dialog: deleting and moving rows in its file list, refusing a merge of fewer
 * than two files, the bytes a merge writes, and cancelling a long merge. The helper FormWithRows
 * builds a shown, active dialog whose list holds small real files, with an optional selected row.
 * The TempDir and ScriptedDesktop members live as long as the test object, so they are shared by
 * all tests. init clears the recorded messages and picker titles but not the queued answers.
 * Captions and SelectedCaption read the list back.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "Child.h"
#include "MergeDialog.h"
#include "ProgressCancel.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace {

// Turns a path into the QString form that the file list accepts.
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The captions from top to bottom.
QStringList Captions(const qinghe::MergeDialog& form) {
  QStringList captions;
  for (int i = 0; i < Child<QTreeWidget>(&form, "LvFiles")->topLevelItemCount(); ++i) {
    captions << Child<QTreeWidget>(&form, "LvFiles")->topLevelItem(i)->text(0);
  }
  return captions;
}

// Returns an empty string unless exactly one row is selected, so "none" and "several" look the
// same.
QString SelectedCaption(const qinghe::MergeDialog& form) {
  const auto rows = Child<QTreeWidget>(&form, "LvFiles")->selectedItems();
  return rows.size() == 1 ? rows.first()->text(0) : QString();
}

}  // namespace

class MergeDialogTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;
  ScriptedDesktop desktop_;

  // A shown, active dialog listing the files r0.txt, r1.txt... and row selected (-1: none).
  std::unique_ptr<qinghe::MergeDialog> FormWithRows(int rows, int selected) {
    // Writes each file with the content "x", queues their paths and clicks add, which fills the
    // list in order.
    auto form = std::make_unique<qinghe::MergeDialog>();
    QStringList paths;
    for (int i = 0; i < rows; ++i)
      paths << Q(dir_.Write(QString("r%1.txt").arg(i).toStdString(), "x"));
    desktop_.openManies.enqueue(paths);
    Child<QPushButton>(form, "BtnAdd")->click();
    if (selected >= 0)
      Child<QTreeWidget>(form, "LvFiles")
          ->setCurrentItem(Child<QTreeWidget>(form, "LvFiles")->topLevelItem(selected));
    form->show();
    form->activateWindow();
    // qFatal is used because QVERIFY returns from the function and cannot be used in one that
    // returns a value.
    if (!QTest::qWaitForWindowActive(form.get())) qFatal("the dialog did not become active");
    // The focus starts on the cancel button, so that tests can see whether an action moves it to
    // the list.
    Child<QPushButton>(form, "BtnCancel")->setFocus();
    return form;
  }

 private slots:
  void init() {
    desktop_.shown.clear();
    desktop_.pickerTitles.clear();
  }

  // After a deletion the row that took the deleted one's place is selected. At the end of the
  // list, the new last row is selected instead. Deleting the only row leaves no selection.
  void deletingSelectsTheNeighbour_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("first of three") << 3 << 0 << QStringList{"r1.txt", "r2.txt"} << "r1.txt";
    QTest::newRow("middle of three") << 3 << 1 << QStringList{"r0.txt", "r2.txt"} << "r2.txt";
    QTest::newRow("last of three") << 3 << 2 << QStringList{"r0.txt", "r1.txt"} << "r1.txt";
    QTest::newRow("only row") << 1 << 0 << QStringList{} << "";
    QTest::newRow("no selection") << 2 << -1 << QStringList{"r0.txt", "r1.txt"} << "";
  }
  // The list has the focus after a click only when a row was deleted.
  void deletingSelectsTheNeighbour() {
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(QString, selectedAfter);
    auto form = FormWithRows(rows, selected);
    QTest::mouseClick(Child<QPushButton>(form, "BtnDelete"), Qt::LeftButton);
    QCOMPARE(Captions(*form), left);
    QCOMPARE(SelectedCaption(*form), selectedAfter);
    // Without a selection nothing happens, not even a change of focus.
    QCOMPARE(Child<QTreeWidget>(form, "LvFiles")->hasFocus(), selected >= 0);
  }

  // The Delete key in the list does what the button does.
  void deleteKeyDeletesLikeTheButton_data() { deletingSelectsTheNeighbour_data(); }
  void deleteKeyDeletesLikeTheButton() {
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(QString, selectedAfter);
    auto form = FormWithRows(rows, selected);
    auto* list = Child<QTreeWidget>(form, "LvFiles");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(Captions(*form), left);
    QCOMPARE(SelectedCaption(*form), selectedAfter);
  }

  // order lists the digit of each caption from top to bottom. For example, moving r1 down from
  // "0123" gives "0213", and the selection stays on r1. A move past either end changes nothing.
  void movingSwapsWithTheNeighbour_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("down from index 1") << 1 << false << "0213"
                                       << "r1.txt";
    QTest::newRow("up from index 1") << 1 << true << "1023"
                                     << "r1.txt";
    QTest::newRow("down from second to last") << 2 << false << "0132"
                                              << "r2.txt";
    QTest::newRow("down from last") << 3 << false << "0123"
                                    << "r3.txt";
    QTest::newRow("up from first") << 0 << true << "0123"
                                   << "r0.txt";
    QTest::newRow("down without selection") << -1 << false << "0123"
                                            << "";
    QTest::newRow("up without selection") << -1 << true << "0123"
                                          << "";
  }
  void movingSwapsWithTheNeighbour() {
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(QString, order);
    QFETCH(QString, selectedAfter);
    auto form = FormWithRows(4, selected);
    QTest::mouseClick(up ? Child<QPushButton>(form, "BtnUp") : Child<QPushButton>(form, "BtnDown"),
                      Qt::LeftButton);
    QString got;
    // The second character of "r2.txt" is '2', so the captions reduce to one digit each.
    for (const QString& caption : Captions(*form)) got += caption[1];
    QCOMPARE(got, order);
    QCOMPARE(SelectedCaption(*form), selectedAfter);
    QVERIFY(Child<QTreeWidget>(form, "LvFiles")->hasFocus());
    // The opposite move brings the order back.
    if (order != "0123") {
      QTest::mouseClick(
          up ? Child<QPushButton>(form, "BtnDown") : Child<QPushButton>(form, "BtnUp"),
          Qt::LeftButton);
      QCOMPARE(Captions(*form), (QStringList{"r0.txt", "r1.txt", "r2.txt", "r3.txt"}));
      QCOMPARE(SelectedCaption(*form), selectedAfter);
    }
  }

  void mergeRefusesFewerThanTwoFiles() {
    for (int rows : {0, 1}) {
      auto form = FormWithRows(rows, -1);
      // A save path is queued so that asking for a save file would be possible. The picker title
      // check shows it is never asked. The queue is cleared afterwards so the unused path cannot
      // reach a later test.
      desktop_.saveFiles.enqueue(Q(dir_ / "out.txt"));
      QTest::mouseClick(Child<QPushButton>(form, "BtnMerge"), Qt::LeftButton);
      QCOMPARE(desktop_.last().text, rows == 0
                                         ? QString("没有需要合并的文件，请先选择！")
                                         : QString("需要合并的文件数量应大于1，请继续选择文件！"));
      QCOMPARE(desktop_.last().icon, qinghe::Desktop::Icon::Warning);
      QVERIFY(Child<QPushButton>(form, "BtnAdd")->hasFocus());
      QVERIFY(!desktop_.pickerTitles.contains("文件合并另存为"));
      desktop_.saveFiles.clear();
    }
  }

  void mergesTheListedFilesWhateverTheirCaptions() {
    qinghe::MergeDialog form;
    const auto a = dir_.Write("a.txt", "line without end");
    // b is 3006 bytes long, which the size column shows as "3 KB". Its bytes end in a sequence
    // that is expected back unchanged in the output.
    const auto b = dir_.Write("b.txt", std::string(3000, 'b') + "\xEF\xBB\xBF\xE7\xAC\xAC");
    desktop_.openManies.enqueue({Q(a), Q(b)});
    desktop_.openManies.enqueue({Q(a)});
    Child<QPushButton>(&form, "BtnAdd")->click();
    Child<QPushButton>(&form, "BtnAdd")->click();
    QCOMPARE(desktop_.pickerTitles, (QStringList{"选择需要分割的文件", "选择需要分割的文件"}));
    QCOMPARE(Captions(form), (QStringList{"a.txt", "b.txt", "a.txt"}));
    QCOMPARE(Child<QTreeWidget>(&form, "LvFiles")->topLevelItem(1)->text(1), QString("3 KB"));
    QVERIFY(!Child<QTreeWidget>(&form, "LvFiles")->topLevelItem(1)->icon(0).isNull());
    QCOMPARE(Child<QTreeWidget>(&form, "LvFiles")->columnCount(), 2);

    // Rename the first row in place, as a user does.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Child<QTreeWidget>(&form, "LvFiles")
        ->editItem(Child<QTreeWidget>(&form, "LvFiles")->topLevelItem(0), 0);
    auto* editor = Child<QTreeWidget>(&form, "LvFiles")->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("第一卷.txt");
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE retries until the edit is committed. Renaming a row changes only its caption,
    // as the merge below still reads a.txt.
    QTRY_COMPARE(Captions(form), (QStringList{"第一卷.txt", "b.txt", "a.txt"}));

    // Cancelling the save dialog does nothing.
    QTest::mouseClick(Child<QPushButton>(&form, "BtnMerge"), Qt::LeftButton);
    QCOMPARE(desktop_.pickerTitles.last(), QString("文件合并另存为"));
    QVERIFY(desktop_.shown.isEmpty());

    // The output already holds "old". The merge must replace it with the listed files in list
    // order, the duplicate a included.
    const auto out = dir_.Write("out.txt", "old");
    desktop_.saveFiles.enqueue(Q(out));
    QTest::mouseClick(Child<QPushButton>(&form, "BtnMerge"), Qt::LeftButton);
    QCOMPARE(desktop_.last().text, QString("恭喜，文件合并成功！"));
    QCOMPARE(desktop_.last().icon, qinghe::Desktop::Icon::Information);
    QCOMPARE(ReadBytes(out), ReadBytes(a) + ReadBytes(b) + ReadBytes(a));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(Captions(form), (QStringList{"第一卷.txt", "b.txt", "a.txt"}));

    // A listed file that vanished: no success, the output as it was, the file named.
    std::filesystem::remove(b);
    desktop_.shown.clear();
    desktop_.saveFiles.enqueue(Q(out));
    QTest::mouseClick(Child<QPushButton>(&form, "BtnMerge"), Qt::LeftButton);
    QCOMPARE(desktop_.shown.size(), 1);
    QCOMPARE(desktop_.last().icon, qinghe::Desktop::Icon::Warning);
    QVERIFY(desktop_.last().text.contains(Q(b)));
    // After the failure the output still holds the result of the previous merge.
    QCOMPARE(ReadBytes(out),
             ReadBytes(a) + std::string(3000, 'b') + "\xEF\xBB\xBF\xE7\xAC\xAC" + ReadBytes(a));
    QVERIFY(!QApplication::overrideCursor());
  }

  // A long merge runs with a progress dialog; "取消" stops it and leaves the output as it was.
  void cancelLeavesTheOutputUntouched() {
    qinghe::MergeDialog form;
    const auto big = dir_.Write("big.txt", "");
    // 1 << 30 bytes is one GiB. As a sparse file it takes almost no disk space, and listing it 16
    // times keeps the merge running long enough to be cancelled.
    std::filesystem::resize_file(big, std::uintmax_t{1} << 30);  // sparse: nothing to read
    desktop_.openManies.enqueue(QStringList(16, Q(big)));        // 16 GiB to write: never finishes
    Child<QPushButton>(&form, "BtnAdd")->click();
    const auto out = dir_.Write("out.txt", "old");
    desktop_.saveFiles.enqueue(Q(out));
    desktop_.shown.clear();
    // ProgressCancel must be created before the click because the merge runs inside the click. The
    // test then checks through pressed() that cancel was reached.
    ProgressCancel cancel;
    QTest::mouseClick(Child<QPushButton>(&form, "BtnMerge"), Qt::LeftButton);
    QVERIFY(cancel.pressed());
    QCOMPARE(desktop_.shown.size(), 1);
    QCOMPARE(desktop_.last().text, QString("已取消。"));
    QCOMPARE(ReadBytes(out), "old");
    // No entry whose name starts with ".qinghe-" may remain in the folder after cancelling.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      QVERIFY(!entry.path().filename().string().starts_with(".qinghe-"));  // no temporary file
    }
  }
};

QTEST_MAIN(MergeDialogTest)
#include "MergeDialogTest.moc"
