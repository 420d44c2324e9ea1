/*
 * Drives the chapter-split dialog: a novel is picked through the scripted desktop, the headings
 * the selected rule finds are listed in LvChapers with a count line, and a cut writes one file per
 * chapter into a picked folder, then asks whether to open it. Novels are written as GBK bytes
 * through Gbk, except where the encoding itself is checked. The chosen novel lives on in
 * qinghe::chosenChapterNovel and the rule in QSettings across dialogs, so init clears both before
 * each test. Refusals are checked by message text, icon and focus, and written chapter files by
 * their bytes.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <map>

#include "ChapterRules.h"
#include "ChapterSlice.h"
#include "ChapterSplitDialog.h"
#include "Child.h"
#include "CodePage.h"
#include "LinkLabel.h"
#include "Messages.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& path) {
  return QString::fromStdString(path.string());
}

// Converts a UTF-8 literal to code page 936 bytes, so the novels on disk are in the encoding the
// dialog reports as GBK.
std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

// One "number|title" string per list row, the two columns the heading checks compare.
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

// Rows with their size column: "序号|章节名称|大小".
QStringList RowsWithSizes(const qinghe::ChapterSplitDialog& dialog) {
  QStringList rows;
  const auto* list = Child<QTreeWidget>(&dialog, "LvChapers");
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    rows << row->text(0) + u'|' + row->text(1) + u'|' + row->text(2);
  }
  return rows;
}

// Types text into edit key by key, as a user would (keyClicks takes ASCII only).
void Type(QLineEdit* edit, const QString& text) {
  for (const QChar character : text) {
    // Qt::Key_unknown carries no key code; the text argument alone holds the character the edit
    // receives.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
}

// Index of the preset with this name in PresetRules, used directly as a CmbRule index; -1 when no
// preset has the name.
int PresetIndex(std::string_view name) {
  const auto presets = qinghe::PresetRules();
  for (std::size_t i = 0; i < presets.size(); ++i) {
    if (presets[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

QString CountLine(const qinghe::ChapterSplitDialog& dialog) {
  return Child<QLabel>(&dialog, "LblChapterCount")->text();
}

}  // namespace

class ChapterSplitDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }  // settings of their own

  // chosenChapterNovel and the stored settings outlive each dialog, so both are reset to keep one
  // test's choices from reaching the next.
  void init() {  // as at program start
    qinghe::chosenChapterNovel.clear();
    QSettings().clear();
  }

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
    // findChildren order decides the expected list, so adding or reordering labels changes it.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, QStringList({QString(), QString(),  // the pattern's error, the count line
                                  QStringLiteral("需要定制"), QStringLiteral("章节规则："),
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
    // The text before the first heading becomes its own file, numbered 0.
    const std::string content = Gbk("序\r\n第一章 爱恨情仇\r\n甲\r\n第二章 重逢\r\n乙");
    const fs::path novel = dir.Write("novel.txt", content);
    fs::create_directory(dir / "out");
    qinghe::ChapterSplitDialog dialog;
    // Each queued path answers one file picker opened by the add button.
    desktop.openFiles.enqueue(Q(novel));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    QCOMPARE(desktop.pickerTitles, QStringList{QStringLiteral("选择需要分割的文件")});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("章节分割 - novel.txt"));
    QCOMPARE(Rows(dialog),
             QStringList({QStringLiteral("1|第一章 爱恨情仇"), QStringLiteral("2|第二章 重逢")}));
    QVERIFY(desktop.shown.isEmpty());

    // No folder is queued, so the picker returns nothing and the cut stops without a message.
    Click(Child<QPushButton>(&dialog, "BtnCut"));  // folder picker cancelled: nothing happens
    QVERIFY(desktop.shown.isEmpty());

    desktop.folders.enqueue(Q(dir / "out"));
    // true answers the question after the cut with yes, which opens the output folder.
    desktop.answers.enqueue(true);
    bool waiting = false;
    // Records whether a wait cursor was still set while the closing question was up.
    desktop.onShown = [&](const auto&) { waiting = QApplication::overrideCursor() != nullptr; };
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.pickerTitles.last(), QStringLiteral("请选择输出目录"));
    QCOMPARE(desktop.shown.size(), 1);
    QCOMPARE(desktop.last().text, QStringLiteral("恭喜，小说文件分割完成！是否要加开目录"));
    QVERIFY(desktop.last().question);
    QVERIFY(waiting);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(Q(dir / "out"))});
    // The chapter files joined in order give back the novel's bytes exactly, so nothing is dropped
    // or added between chapters.
    QCOMPARE(ReadBytes(dir / "out" / "0前言.txt") +
                 ReadBytes(dir / "out" / "1第一章 爱恨情仇.txt") +
                 ReadBytes(dir / "out" / "2第二章 重逢.txt"),
             content);

    desktop.folders.enqueue(Q(dir / "out"));  // again, answering No
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.shown.size(), 2);
    // The second cut asks again, but with no answer queued nothing more is opened.
    QCOMPARE(desktop.opened.size(), 1);
  }

  void RefusesWithoutANovelOrWithoutHeadings() {
    ScriptedDesktop desktop;
    TempDir dir;
    {
      // Scoped so the dialog is destroyed before the next dialogs are made.
      qinghe::ChapterSplitDialog dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      // Without a novel the cut warns and sends focus to the add button.
      Click(Child<QPushButton>(&dialog, "BtnCut"));
      QCOMPARE(desktop.last().text, QStringLiteral("请先选择要分割的小说文件！"));
      QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
      QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(&dialog, "BtnAddFile"));

      // This heading does not match the default rule, so the file is reported as not splittable
      // and the list stays empty.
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
    // The path survives the dialog that chose it.
    QVERIFY(qinghe::chosenChapterNovel.endsWith(QStringLiteral("novel.txt")));
    qinghe::ChapterSplitDialog again;
    QCOMPARE(again.windowTitle(), QStringLiteral("章节分割"));
    const int shown = desktop.shown.size();
    // A remembered novel with an empty list is refused with a warning before any folder picker
    // opens.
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
    // The path the second heading's chapter file takes when the novel is cut into dir itself.
    const fs::path blocked = dir / qinghe::ChapterFileName(1, Gbk("第二章 乙"));
    qinghe::ChapterSplitDialog dialog;

    // A path that does not exist still sets the title, and the warning names the full path.
    desktop.openFiles.enqueue(Q(dir / "missing.txt"));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("章节分割 - missing.txt"));
    QCOMPARE(desktop.shown.size(), 1);
    QVERIFY(desktop.last().text.contains(Q(dir / "missing.txt")));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);

    // A chapter file that cannot be written: the ones before it stay, no question.
    desktop.openFiles.enqueue(Q(dir.Write("novel.txt", content)));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    // A directory standing at that path makes this one chapter file fail to write.
    fs::create_directory(blocked);
    desktop.folders.enqueue(Q(dir.path()));
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.shown.size(), 2);
    // The warning names the blocked path, and the wait cursor is gone afterwards.
    QVERIFY(desktop.last().text.contains(Q(blocked)));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QVERIFY(!QApplication::overrideCursor());
    // The first chapter, written before the failure, stays on disk.
    QVERIFY(fs::exists(dir / qinghe::ChapterFileName(0, Gbk("第一章 甲"))));

    // A chapter file that is the novel itself is never written.
    fs::remove(blocked);
    // The novel now has the very name of its second chapter's file in the output folder, so
    // writing that chapter would overwrite the source.
    const fs::path novel = dir.Write(blocked.filename().string(), content);
    desktop.openFiles.enqueue(Q(novel));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    desktop.folders.enqueue(Q(dir.path()));
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QCOMPARE(desktop.shown.size(), 3);
    QVERIFY(desktop.last().text.contains(Q(novel)));
    // The cut is refused with a warning naming the novel, no question is asked, and the novel
    // keeps its bytes.
    QVERIFY(!desktop.last().question);
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(novel), content);
  }

  void RuleDropDownListsAgainAndIsRemembered() {
    ScriptedDesktop desktop;
    TempDir dir;
    // The first two headings use a different marker from the third, so the default rule finds only
    // the last; the 1100 bytes of 'a' put the text before it above 1 KB.
    const std::string content = Gbk("书名\r\n第一回 开始\r\n") + std::string(1100, 'a') +
                                Gbk("\r\n第二回 重逢\r\n乙\r\n第三章 插曲\r\n丙");
    {
      qinghe::ChapterSplitDialog dialog;
      auto* rules = Child<QComboBox>(&dialog, "CmbRule");
      // One entry per preset plus the custom entry at the end; the pattern field stays hidden
      // until custom is chosen.
      QCOMPARE(rules->count(), static_cast<int>(qinghe::PresetRules().size()) + 1);
      QCOMPARE(rules->currentIndex(), 0);
      QCOMPARE(rules->itemText(0), QStringLiteral("第…章 标题"));
      QCOMPARE(rules->itemText(rules->count() - 1), QStringLiteral("自定义…"));
      QVERIFY(Child<QLineEdit>(&dialog, "TxtPattern")->isHidden());

      desktop.openFiles.enqueue(Q(dir.Write("novel.txt", content)));
      Click(Child<QPushButton>(&dialog, "BtnAddFile"));
      QCOMPARE(RowsWithSizes(dialog), QStringList{QStringLiteral("1|第三章 插曲|0.0 KB")});
      QCOMPARE(CountLine(dialog),
               QStringLiteral("GBK 编码，找到 1 个章节；第一个章节前有 1.1 KB 文字"));

      // Picking the "hui" preset relists the open novel at once, and the count line follows.
      rules->setCurrentIndex(PresetIndex("hui"));  // listed again at once
      QCOMPARE(RowsWithSizes(dialog), QStringList({QStringLiteral("1|第一回 开始|1.0 KB"),
                                                   QStringLiteral("2|第二回 重逢|0.0 KB")}));
      QCOMPARE(CountLine(dialog),
               QStringLiteral("GBK 编码，找到 2 个章节；第一个章节前有 0.0 KB 文字"));
      // A chapter under 1 KB stands out.
      const QTreeWidgetItem* small = Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItem(1);
      const QTreeWidgetItem* large = Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItem(0);
      // A chapter under 1 KB gets a different colour in its title column and a tooltip on its
      // size; the larger one gets neither.
      QVERIFY(small->foreground(1) != large->foreground(1));
      QVERIFY(small->toolTip(2).contains(QStringLiteral("不足 1 KB")));
      QVERIFY(large->toolTip(2).isEmpty());
      QVERIFY(desktop.shown.isEmpty());

      desktop.folders.enqueue(Q(dir.path()));
      Click(Child<QPushButton>(&dialog, "BtnCut"));  // cut with the rule shown
      QVERIFY(fs::exists(dir / "1第一回 开始.txt"));
      QVERIFY(fs::exists(dir / "2第二回 重逢.txt"));
    }
    qinghe::ChapterSplitDialog again;
    // A fresh dialog starts on the rule used last, read back from QSettings.
    QCOMPARE(Child<QComboBox>(&again, "CmbRule")->currentIndex(), PresetIndex("hui"));
  }

  void CustomPatternIsCheckedAsItIsTyped() {
    ScriptedDesktop desktop;
    TempDir dir;
    {
      qinghe::ChapterSplitDialog dialog;
      dialog.show();
      auto* rules = Child<QComboBox>(&dialog, "CmbRule");
      auto* pattern = Child<QLineEdit>(&dialog, "TxtPattern");
      auto* error = Child<QLabel>(&dialog, "LblPatternError");
      desktop.openFiles.enqueue(
          Q(dir.Write("novel.txt", Gbk("序\r\n卷一 风起\r\n甲\r\n卷二 云涌\r\n"))));
      Click(Child<QPushButton>(&dialog, "BtnAddFile"));
      // No preset used here matches these headings, so opening reports the novel cannot be split.
      QCOMPARE(desktop.last().text, QStringLiteral("此小说文件不能按章节分割!"));

      // The last entry is the custom one, and choosing it shows the pattern field.
      rules->setCurrentIndex(rules->count() - 1);
      QVERIFY(pattern->isVisible());
      // An unclosed group: the error label shows the regular-expression message with its position,
      // and the list is emptied.
      Type(pattern, QStringLiteral("^卷("));
      QVERIFY(error->isVisible());
      QCOMPARE(error->text(), QStringLiteral("规则无效：missing closing parenthesis（规则末尾）"));
      QCOMPARE(Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItemCount(), 0);
      Click(Child<QPushButton>(&dialog, "BtnCut"));  // cannot be used
      // The cut repeats the pattern error as a warning, focuses the pattern field and opens no
      // folder picker.
      QCOMPARE(desktop.last().text, error->text());
      QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
      QCOMPARE(QApplication::focusWidget(), pattern);
      QVERIFY(desktop.pickerTitles.count(QStringLiteral("请选择输出目录")) == 0);

      Type(pattern, QStringLiteral(".)"));  // ^卷(.)
      // Once the pattern compiles the error hides; QTRY_COMPARE retries because the list may be
      // refilled after the keystroke returns.
      QVERIFY(!error->isVisible());
      QTRY_COMPARE(Rows(dialog),
                   QStringList({QStringLiteral("1|卷一 风起"), QStringLiteral("2|卷二 云涌")}));
    }
    qinghe::ChapterSplitDialog again;
    // The custom choice and its text are restored in a new dialog.
    QCOMPARE(Child<QComboBox>(&again, "CmbRule")->currentText(), QStringLiteral("自定义…"));
    QCOMPARE(Child<QLineEdit>(&again, "TxtPattern")->text(), QStringLiteral("^卷(.)"));
  }

  void ShowsTheEncodingAndRefusesUtf16() {
    ScriptedDesktop desktop;
    TempDir dir;
    qinghe::ChapterSplitDialog dialog;
    // A UTF-8 file with bare \n line ends is read and labelled UTF-8.
    desktop.openFiles.enqueue(Q(dir.Write("utf8.txt", "前言\n第一章 爱恨情仇\n正文\n")));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    QCOMPARE(Rows(dialog), QStringList{QStringLiteral("1|第一章 爱恨情仇")});
    QVERIFY(CountLine(dialog).startsWith(QStringLiteral("UTF-8 编码，找到 1 个章节")));
    QVERIFY(desktop.shown.isEmpty());

    // The length 6 is given explicitly so the zero bytes are written too instead of ending the
    // string.
    desktop.openFiles.enqueue(Q(dir.Write("utf16.txt", std::string("\xFF\xFE\x2C\x7B\0\0", 6))));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    // Refused with the kUtf16ConvertFirst message, and nothing is listed.
    QCOMPARE(desktop.last().text, QString::fromUtf8(qinghe::messages::kUtf16ConvertFirst));
    QCOMPARE(desktop.last().icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItemCount(), 0);
  }

  // 取消 stops a long cut: the chapter files already written stay, and the message says how
  // many.
  void CancelsALongChapterSplit() {
    ScriptedDesktop desktop;
    TempDir dir;
    std::string content;
    // Adds short chapters until the novel reaches 24 << 20 = 25165824 bytes, enough for over
    // 100000 headings so the cut lasts long enough to be cancelled.
    for (int i = 1; content.size() < (24 << 20); ++i) {
      content += Gbk("第" + std::to_string(i) + "章 短\r\n") + std::string(200, 'x') + "\r\n";
    }
    fs::create_directory(dir / "out");
    qinghe::ChapterSplitDialog dialog;
    dialog.show();
    desktop.openFiles.enqueue(Q(dir.Write("novel.txt", content)));
    Click(Child<QPushButton>(&dialog, "BtnAddFile"));
    QVERIFY(Child<QTreeWidget>(&dialog, "LvChapers")->topLevelItemCount() > 100000);

    bool cancelled = false;
    QTimer poll;
    // Every 20 ms looks for a visible QProgressDialog whose label reads the cutting text and
    // clicks its button once; the flag keeps later ticks from clicking again.
    connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (cancelled || !progress || !progress->isVisible() ||
            progress->labelText() != QStringLiteral("正在分割…")) {
          continue;
        }
        cancelled = true;
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      }
    });
    poll.start(20);
    desktop.folders.enqueue(Q(dir / "out"));
    Click(Child<QPushButton>(&dialog, "BtnCut"));
    QVERIFY(cancelled);
    QCOMPARE(desktop.shown.size(), 1);
    QVERIFY(!desktop.last().question);
    std::map<int, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
      // std::stoi reads the leading chapter number of each file name, and the map orders the files
      // by it.
      files[std::stoi(entry.path().filename().string())] = ReadBytes(entry.path());
    }
    QVERIFY(!files.empty());
    QCOMPARE(desktop.last().text,
             QStringLiteral("已取消。已写出的 %1 个章节文件保留在输出目录中。").arg(files.size()));
    std::string joined;
    for (const auto& [number, bytes] : files) joined += bytes;
    QVERIFY(joined.size() < content.size());
    // The kept files joined are a prefix of the novel that stops where a heading starts, so only
    // whole chapters were written.
    QVERIFY(content.starts_with(joined));  // complete chapters only
    QVERIFY(content.compare(joined.size(), 2, Gbk("第")) == 0);
  }

  void DevelopLinkOpensCustomDevelopmentDialog() {
    qinghe::ChapterSplitDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // OpenedBy reports the class name of the dialog the click opened, here the custom-development
    // dialog.
    QCOMPARE(
        OpenedBy([&] { QTest::mouseClick(Child<QLabel>(&dialog, "TxtDevelop"), Qt::LeftButton); }),
        QStringLiteral("qinghe::CustomDevelopmentDialog"));
  }
};

QTEST_MAIN(ChapterSplitDialogTest)
#include "ChapterSplitDialogTest.moc"
