#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "ChapterSlice.h"
#include "ChapterSplitDialog.h"
#include "Child.h"
#include "CodePage.h"
#include "LinkLabel.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& path) {
  return QString::fromStdString(path.string());
}

std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

QStringList Rows(const qinghe::ChapterSplitDialog& dialog) {
  QStringList rows;
  for (int i = 0; i < Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItem(i);
    rows << row->text(0) + u'|' + row->text(1);
  }
  return rows;
}

void Click(QPushButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class ChapterSplitDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qinghe::chosenChapterNovel.clear(); }  // as at program start

  void ShowsItsControls() {
    qinghe::ChapterSplitDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("章节分割"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtnAddFile")->text(), QStringLiteral("打开文件"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtnCut")->text(), QStringLiteral("开始分割"));
    QCOMPARE(Child<QPushButton>(&dialog, "BtnCancel")->text(), QStringLiteral("取消"));
    QCOMPARE(Child<QTreeWidget>(&dialog, "LvChapers")->headerItem()->text(0),
             QStringLiteral("序号"));
    QCOMPARE(Child<QTreeWidget>(&dialog, "LvChapers")->headerItem()->text(1),
             QStringLiteral("章节名称"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, QStringList({QStringLiteral("需要定制"),
                                  QStringLiteral("说明：章节分割只适合章节名称比较规范的小说，如"
                                                 "\"第一章 爱恨情仇\"，特殊分割"),
                                  QStringLiteral("。")}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
  }

  void ListsTheHeadingsAndCutsIntoTheChosenFolder() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string content = Gbk("序\r\n第一章 爱恨情仇\r\n甲\r\n第二章 重逢\r\n乙");
    const fs::path novel = dir.Write("novel.txt", content);
    fs::create_directory(dir / "out");
    qinghe::ChapterSplitDialog dialog;
    desktop.openFiles.enqueue(Q(novel));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    QCOMPARE(desktop.pickerTitles, QStringList{QStringLiteral("选择需要分割的文件")});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("章节分割 - novel.txt"));
    QCOMPARE(Rows(dialog),
             QStringList({QStringLiteral("1|第一章 爱恨情仇"), QStringLiteral("2|第二章 重逢")}));
    QVERIFY(desktop.shown.isEmpty());

    Click(Child<QPushButton>(&dialog, "BtnCut"));  // folder picker cancelled: nothing happens
    QVERIFY(desktop.shown.isEmpty());

    desktop.folders.enqueue(Q(dir / "out"));
    desktop.answers.enqueue(true);
    bool waiting = false;
    desktop.onShown = [&](const auto&) { waiting = QApplication::overrideCursor() != nullptr; };
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.pickerTitles.last(), QStringLiteral("请选择输出目录"));
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("恭喜，小说文件分割完成！是否要加开目录"));
    QVERIFY(desktop.last().question);
    QVERIFY(waiting);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(Q(dir / "out"))});
    QCOMPARE(ReadBytes(dir / "out" / "0前言.txt") +
                 ReadBytes(dir / "out" / "1第一章 爱恨情仇.txt") +
                 ReadBytes(dir / "out" / "2第二章 重逢.txt"),
             content);

    desktop.folders.enqueue(Q(dir / "out"));  // again, answering No
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.shown.size(), 2);
    QCOMPARE(desktop.opened.size(), 1);
  }

  void RefusesWithoutANovelOrWithoutHeadings() {
    ScriptedDesktop desktop;
    TempDir dir;
    {
      qinghe::ChapterSplitDialog dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      Click(Child<QPushButton>(&dialog, "BtnCut"));
      QCOMPARE(desktop.last().text, QStringLiteral("请先选择要分割的小说文件！"));
      QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
      QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(&dialog, "BtnAddFile"));

      desktop.openFiles.enqueue(Q(dir.Write("plain.txt", Gbk("第一回 无章节\r\n"))));
      Click(Child<QPushButton>(&dialog, "BtnAddFile"));
      QCOMPARE(desktop.last().text, QStringLiteral("此小说文件不能按章节分割!"));
      QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Information);
      QCOMPARE(Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItemCount(), 0);
    }
    // The novel with headings chosen in one opening is remembered by the next one, whose
    // list is empty.
    desktop.openFiles.enqueue(Q(dir.Write("novel.txt", Gbk("第一章 甲\r\n"))));
    {
      qinghe::ChapterSplitDialog first;
      Click(Child<QPushButton>(&first, "BtnAddFile"));
    }
    QVERIFY(qinghe::chosenChapterNovel.endsWith(QStringLiteral("novel.txt")));
    qinghe::ChapterSplitDialog again;
    QCOMPARE(again.windowTitle(), QStringLiteral("章节分割"));
    const int shown = desktop.shown.size();
    Click(Child<QPushButton>(&again, "BtnCut"));
    QCOMPARE(desktop.shown.size(), shown + 1);
    QCOMPARE(desktop.last().text, QStringLiteral("此小说文件不能按章节分割!"));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(desktop.pickerTitles.count(QStringLiteral("请选择输出目录")), 0);
  }

  void ReportsWhatStoppedTheCut() {
    ScriptedDesktop desktop;
    TempDir dir;
    const std::string content = Gbk("第一章 甲\r\n一\r\n第二章 乙\r\n二\r\n");
    const fs::path blocked = dir / qinghe::ChapterFileName(1, Gbk("第二章 乙"));
    qinghe::ChapterSplitDialog dialog;

    desktop.openFiles.enqueue(Q(dir / "missing.txt"));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("章节分割 - missing.txt"));
    QCOMPARE(desktop.shown.size(), 1);
    QVERIFY(desktop.last().text.contains(Q(dir / "missing.txt")));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);

    // A chapter file that cannot be written: the ones before it stay, no question.
    desktop.openFiles.enqueue(Q(dir.Write("novel.txt", content)));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    fs::create_directory(blocked);
    desktop.folders.enqueue(Q(dir.path()));
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.shown.size(), 2);
    QVERIFY(desktop.last().text.contains(Q(blocked)));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(fs::exists(dir / qinghe::ChapterFileName(0, Gbk("第一章 甲"))));

    // A chapter file that is the novel itself is never written.
    fs::remove(blocked);
    const fs::path novel = dir.Write(blocked.filename().string(), content);
    desktop.openFiles.enqueue(Q(novel));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    desktop.folders.enqueue(Q(dir.path()));
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.shown.size(), 3);
    QVERIFY(desktop.last().text.contains(Q(novel)));
    QVERIFY(!desktop.last().question);
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(novel), content);
  }

  void DevelopLinkOpensCustomDevelopmentDialog() {
    qinghe::ChapterSplitDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(
        OpenedBy([&] { QTest::mouseClick(Child<QLabel>(&dialog, "TxtDevelop"), Qt::LeftButton); }),
        QStringLiteral("qinghe::CustomDevelopmentDialog"));
  }
};

QTEST_MAIN(ChapterSplitDialogTest)
#include "ChapterSplitDialogTest.moc"
