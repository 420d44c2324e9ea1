// The conversion dialog: its layout, the encoding drop-downs, the source checks and the
// conversion itself, run in the background and stopped by its 取消.
#include <sys/stat.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <optional>

#include "Child.h"
#include "ConvertDialog.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

using namespace std::string_literals;

namespace {

QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Exact texts the dialog shows. kDone is also the start of the success message that adds a count
// of replaced characters (see saysHowManyCharactersBecameQuestionMarks), which is why the cancel
// test checks it with startsWith.
const QString kMissing = QStringLiteral("要转换的文件不存在，请重新选择!");
const QString kDone = QStringLiteral("转换成功!");

QComboBox* SourceEncoding(const QWidget& form) {
  return Child<QComboBox>(&form, "CmbSourceEncoding");
}
QComboBox* TargetEncoding(const QWidget& form) {
  return Child<QComboBox>(&form, "CmbTargetEncoding");
}

// Collects every item text in order, so that a single QCOMPARE checks both which encodings are
// offered and their order.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Chooses the item with text in box, as the user does.
void Choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  // A failed QVERIFY2 only returns from this helper, which marks the test failed and names the
  // missing text. The caller goes on running, but setCurrentIndex is never reached with -1.
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(index);
}

}  // namespace

// Each slot builds its own dialog and ScriptedDesktop, so messages, queued picker answers and
// picker titles never carry over between slots.
class ConvertDialogTest : public QObject {
  Q_OBJECT

 private:
  // Shared by all slots, which is why each slot writes files under names no other slot uses.
  TempDir dir_;

  // Runs the conversion of the field text with the save picker answering target (empty:
  // cancelled), after choosing the encodings named (none: as the dialog shows them); returns
  // what the dialog showed.
  static ScriptedDesktop::Shown Convert(qinghe::ConvertDialog& form, const QString& field,
                                        ScriptedDesktop& desktop, const QString& target,
                                        const QString& from = {}, const QString& to = {}) {
    Child<QLineEdit>(&form, "TxtFile")->setText(field);
    if (!from.isEmpty()) Choose(SourceEncoding(form), from);
    if (!to.isEmpty()) Choose(TargetEncoding(form), to);
    // With nothing queued, the scripted save picker answers as if cancelled, so an empty target
    // needs no entry.
    if (!target.isEmpty()) desktop.saveFiles.enqueue(target);
    Child<QPushButton>(&form, "BtnConvert")->click();
    // This is read right after the click, so the tests rely on click() returning only once the
    // conversion has ended and its message has been shown.
    return desktop.last();
  }

 private slots:
  void layoutAndTabOrder() {
    qinghe::ConvertDialog form;
    QCOMPARE(form.windowTitle(), QStringLiteral("文件编码转换"));
    QCOMPARE(Child<QPushButton>(&form, "BtnAdd")->text(), QStringLiteral("选择文件"));
    QCOMPARE(Child<QPushButton>(&form, "BtnConvert")->text(), QStringLiteral("开始转换"));
    QCOMPARE(Child<QPushButton>(&form, "BtnCancel")->text(), QStringLiteral("取消"));
    QVERIFY(Child<QLineEdit>(&form, "TxtFile")->text().isEmpty());
    // Seven source encodings but only two targets, and both drop-downs start on GBK.
    QCOMPARE(Items(SourceEncoding(form)), (QStringList{"GBK", "UTF-8", "UTF-16LE", "UTF-16BE",
                                                       "GB18030", "Big5", "Big5-HKSCS"}));
    QCOMPARE(SourceEncoding(form)->currentText(), QStringLiteral("GBK"));
    QCOMPARE(Items(TargetEncoding(form)), (QStringList{"GBK", "UTF-8"}));
    QCOMPARE(TargetEncoding(form)->currentText(), QStringLiteral("GBK"));
    QCOMPARE(Child<QLabel>(&form, "LblSourceEncoding")->text(), QStringLiteral("原文件编码:"));
    QCOMPARE(Child<QLabel>(&form, "LblTargetEncoding")->text(), QStringLiteral("转换为:"));
    auto* help = form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    QCOMPARE(help->title(), QStringLiteral("使用说明"));
    QStringList lines;
    for (const QLabel* label : help->findChildren<QLabel*>()) lines << label->text();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QStringLiteral("Txt文本文件一般是ASCII码格式的")));
    // The trailing U+3000 ideographic space is part of the expected text, so a trimmed label would
    // fail here.
    QCOMPARE(lines[3], QStringLiteral("特此说明，感谢您的使用！\u3000"));

    // Focus and tab order only take effect once the window is shown and active.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(&form, "BtnAdd"));
    // Six steps from BtnAdd end back on BtnAdd, so the chain is a closed cycle of exactly these
    // six widgets.
    QCOMPARE(TabChain(Child<QPushButton>(&form, "BtnAdd"), 6),
             (QList<QWidget*>{Child<QPushButton>(&form, "BtnConvert"),
                              Child<QPushButton>(&form, "BtnCancel"),
                              Child<QLineEdit>(&form, "TxtFile"), SourceEncoding(form),
                              TargetEncoding(form), Child<QPushButton>(&form, "BtnAdd")}));
  }

  void addPicksTheSource() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    desktop.openFiles.enqueue(QStringLiteral("/novels/a.txt"));
    Child<QPushButton>(&form, "BtnAdd")->click();
    // Only one answer was queued, so this second picker is answered as cancelled.
    Child<QPushButton>(&form, "BtnAdd")->click();  // cancelled: the field stays
    QCOMPARE(Child<QLineEdit>(&form, "TxtFile")->text(), QStringLiteral("/novels/a.txt"));
    // Both clicks opened the picker with the same title, including the cancelled one.
    QCOMPARE(desktop.pickerTitles, QStringList(2, QStringLiteral("选择需要编码转换的Txt文件")));
  }

  // The source drop-down shows the encoding detected for each file named, picked or typed;
  // a choice the user made stays until another file is named.
  void showsTheDetectedEncoding() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    QComboBox* from = SourceEncoding(form);
    auto* field = Child<QLineEdit>(&form, "TxtFile");
    const auto utf8 = dir_.Write("detect-utf8.txt", "第一章 风起云涌\n");
    // The file starts with the little-endian UTF-16 byte order mark, so detection should name
    // UTF-16LE from the mark.
    const auto utf16 = dir_.Write("detect-utf16.txt", "\xFF\xFE\x2C\x7B"s);
    const auto gbk = dir_.Write("detect-gbk.txt", "\xB5\xDA\xD2\xBB\xD5\xC2\n");

    desktop.openFiles.enqueue(Q(utf8));
    Child<QPushButton>(&form, "BtnAdd")->click();
    QCOMPARE(from->currentText(), QStringLiteral("UTF-8"));
    Choose(from, QStringLiteral("Big5"));
    // After trimming, this is the file already named, so detection does not run again and the
    // user's Big5 choice survives.
    field->setText(QStringLiteral(" ") + Q(utf8) + QStringLiteral(" "));  // the same file
    QCOMPARE(from->currentText(), QStringLiteral("Big5"));

    field->setText(Q(utf16));
    QCOMPARE(from->currentText(), QStringLiteral("UTF-16LE"));
    // A path naming no file leaves the drop-down as it was instead of resetting it.
    field->setText(Q(dir_ / "detect-none.txt"));  // no file: the drop-down stays
    QCOMPARE(from->currentText(), QStringLiteral("UTF-16LE"));
    field->setText(Q(gbk));
    QCOMPARE(from->currentText(), QStringLiteral("GBK"));
    // A different file was named in between, so naming utf8 again re-detects it and drops the
    // earlier Big5 choice.
    field->setText(Q(utf8));
    QCOMPARE(from->currentText(), QStringLiteral("UTF-8"));
    // Detection never shows a message, even for the missing file.
    QVERIFY(desktop.shown.isEmpty());
  }

  // Empty, whitespace-only, nonexistent and directory paths must all be refused as missing.
  void refusesAMissingSource_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("  \t ");
    QTest::newRow("missing") << Q(dir_ / "none.txt");
    QTest::newRow("folder") << Q(dir_.path());
  }
  void refusesAMissingSource() {
    QFETCH(QString, field);
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus starts on BtnConvert, so the check below proves the dialog moves focus to BtnAdd after
    // the warning.
    Child<QPushButton>(&form, "BtnConvert")->setFocus();
    // A save answer is queued, but no picker must open: the source check has to come before the
    // save picker.
    const auto shown = Convert(form, field, desktop, Q(dir_ / "out.txt"));
    QCOMPARE(shown.text, kMissing);
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QVERIFY(desktop.pickerTitles.isEmpty());
    QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(&form, "BtnAdd"));
  }

  // A path with spaces around it is found; a UTF-8 source is saved as GBK with CR LF.
  void convertsATrimmedPath() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    // The source has a UTF-8 byte order mark and no final newline. The expected bytes contain no
    // mark and end in CR LF, so the last line gains a line ending.
    const auto source = dir_.Write("utf8.txt", "\xEF\xBB\xBF第一章\na");
    const auto target = dir_ / "gbk.txt";
    const auto shown =
        Convert(form, QStringLiteral(" \t") + Q(source) + QStringLiteral("  "), desktop, Q(target));
    QCOMPARE(shown.text, kDone);
    // Success is shown with the Warning icon too, as is every message in these tests.
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(desktop.pickerTitles, QStringList{QStringLiteral("另存为")});
    QCOMPARE(ReadBytes(target), std::string("\xB5\xDA\xD2\xBB\xD5\xC2\r\na\r\n"));
  }

  // The encodings chosen in the drop-downs are the ones converted from and to.
  void convertsWithTheChosenEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray gbk("\xB5\xDA\xD2\xBB\xD5\xC2\r\n");  // 第一章
    const QByteArray utf8("\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\r\n");
    // Empty from and to leave the drop-downs as detection and the defaults set them: detected
    // UTF-8 and the default GBK.
    QTest::newRow("detected UTF-8 to GBK")
        << QByteArray("第一章 风起云涌\n") << QString() << QString()
        << QByteArray(
               "\xB5\xDA\xD2\xBB\xD5\xC2 "
               "\xB7\xE7\xC6\xF0\xD4\xC6\xD3\xBF\r\n");
    QTest::newRow("GBK to UTF-8") << gbk << QString() << QStringLiteral("UTF-8") << utf8;
    // Without a byte order mark, UTF-16LE must be chosen by hand. The length 8 is given because
    // the bytes contain NUL, and here "\n\x00" is one UTF-16LE unit, not a NUL character.
    QTest::newRow("UTF-16LE without mark")
        << QByteArray("\x2C\x7B\x00\x4E\xE0\x7A\n\x00", 8) << QStringLiteral("UTF-16LE")
        << QStringLiteral("UTF-8") << utf8;
    QTest::newRow("Big5 to GBK") << QByteArray("\xB2\xC4\xA4\x40\xB3\xB9\n")
                                 << QStringLiteral("Big5") << QStringLiteral("GBK") << gbk;
  }
  void convertsWithTheChosenEncodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, saved);
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    // Every row rewrites the same source name, so each row converts only its own bytes.
    const auto source = dir_.Write("chosen.txt", bytes.toStdString());
    const auto target = dir_ / "chosen-out.txt";
    QCOMPARE(Convert(form, Q(source), desktop, Q(target), from, to).text, kDone);
    QCOMPARE(ReadBytes(target), saved.toStdString());
  }

  void saysHowManyCharactersBecameQuestionMarks() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    // The two emoji cannot be written in GBK. Each is one character (four UTF-8 bytes), so the
    // message counts 2 and the output has two '?'.
    const auto source = dir_.Write("emoji.txt", "第一章 风起云涌😀\n😀");
    const auto target = dir_ / "emoji-gbk.txt";
    const auto shown = Convert(form, Q(source), desktop, Q(target));
    QCOMPARE(shown.text, QStringLiteral("转换成功!\n有 2 个字符无法用 GBK 表示，已替换为“?”。"));
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(target),
             std::string("\xB5\xDA\xD2\xBB\xD5\xC2 \xB7\xE7\xC6\xF0\xD4\xC6\xD3\xBF?\r\n?\r\n"));
  }

  void convertsInPlaceAndReplacesTargets() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    // The explicit length 6 keeps the final NUL byte, which belongs to the second UTF-16LE unit.
    const auto source = dir_.Write("in-place.txt", std::string("\xFF\xFE\x2C\x7B\n\0", 6));
    // Source and target are the same path, so the result must be fully built before the file is
    // replaced.
    QCOMPARE(Convert(form, Q(source), desktop, Q(source)).text, kDone);
    QCOMPARE(ReadBytes(source), std::string("\xB5\xDA\r\n"));

    const auto ansi = dir_.Write("ansi.txt", "a\nb");
    const auto existing = dir_.Write("existing.txt", "old text");
    QCOMPARE(Convert(form, Q(ansi), desktop, Q(existing)).text, kDone);
    // The old text of the existing target is gone entirely, and no question about replacing it
    // reached the scripted desktop.
    QCOMPARE(ReadBytes(existing), std::string("a\r\nb\r\n"));
  }

  void cancelledSaveDoesNothing() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    const auto source = dir_.Write("kept.txt", "a\n");
    // No save answer is queued, so the picker is cancelled: nothing is shown and the source keeps
    // its bytes.
    Convert(form, Q(source), desktop, QString());
    QVERIFY(desktop.shown.isEmpty());
    QCOMPARE(ReadBytes(source), std::string("a\n"));
  }

  // A NUL character would end the text and lose the rest: converting it in place would
  // destroy it.
  void refusesANulCharacter() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    // The s suffix keeps the embedded NUL and the text after it; a plain char pointer would stop
    // at the NUL.
    const std::string withNul = "第一章\r\n\0正文"s;
    const auto source = dir_.Write("nul.txt", withNul);
    const auto shown = Convert(form, Q(source), desktop, Q(source));
    QCOMPARE(shown.text, QStringLiteral("文件中有空字符(NUL)，无法转换!"));
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    // The target was the source itself, so an unchanged file shows the refusal came before any
    // write.
    QCOMPARE(ReadBytes(source), withNul);
  }

  void reportsAFailedWrite() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    const auto source = dir_.Write("good.txt", "a");
    // The folder "no" does not exist, so the write fails. The message starts with a fixed prefix
    // followed by the reason.
    const auto shown = Convert(form, Q(source), desktop, Q(dir_ / "no/out.txt"));
    QVERIFY2(shown.text.startsWith(QStringLiteral("无法写入文件")), qPrintable(shown.text));
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(desktop.shown.size(), 1);

    const auto fifo = dir_ / "fifo.txt";
    // mkfifo makes a named pipe. Opening one for writing blocks on POSIX until a reader appears,
    // so the dialog must refuse a target that is not a regular file.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    const auto toFifo = Convert(form, Q(source), desktop, Q(fifo));
    QCOMPARE(toFifo.text,
             QStringLiteral("无法写入文件：") + Q(fifo) + QStringLiteral("\n不是普通文件"));
    QCOMPARE(toFifo.icon, qinghe::Desktop::Icon::Warning);
    // The pipe is still there and was not replaced by a regular file.
    QVERIFY(std::filesystem::is_fifo(fifo));
  }

  // A long conversion shows its progress; 取消 stops it and the target keeps what it held.
  // Bytes that are no GB18030 character make a slow conversion; should one still end before
  // its progress shows (or before the stop reaches it), a longer one is tried.
  void cancelLeavesTheTargetUntouched() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A separate TempDir, so the listing check below sees only this test's two files.
    TempDir dir;
    const auto source = dir / "long.txt";
    const auto target = dir / "target.txt";
    // Four tries: 16, 32, 64 and 128 MiB. mib << 20 turns MiB into bytes, e.g. 16 << 20 =
    // 16777216.
    for (size_t mib = 16; mib <= 128; mib *= 2) {
      dir.Write("long.txt", std::string(mib << 20, '\xFF'));
      dir.Write("target.txt", "old");
      bool cancelled = false;
      // The click below blocks until the conversion ends, so a timer firing every 20 ms is the
      // only way to find the visible progress dialog and press its 取消.
      QTimer poll;
      connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* progress = qobject_cast<QProgressDialog*>(widget);
          // The cancelled flag makes the click happen at most once per try, even if the dialog
          // stays visible for later ticks.
          if (cancelled || !progress || !progress->isVisible()) continue;
          QCOMPARE(progress->labelText(), QStringLiteral("正在转换…"));
          auto* cancel = progress->findChild<QPushButton*>();
          QCOMPARE(cancel->text(), QStringLiteral("取消"));
          QTest::mouseClick(cancel, Qt::LeftButton);
          cancelled = true;
        }
      });
      poll.start(20);
      const auto shown = Convert(form, Q(source), desktop, Q(target), QStringLiteral("GB18030"));
      // If nothing was cancelled, or the conversion finished first, the next, larger size is
      // tried. poll is destroyed at the end of each iteration, which ends its connection.
      if (!cancelled || shown.text.startsWith(kDone)) continue;
      QCOMPARE(shown.text, QStringLiteral("已取消。"));
      QCOMPARE(ReadBytes(target), std::string("old"));
      // Hidden entries are listed too, so a temporary file left behind by the stopped conversion
      // would fail this check.
      QCOMPARE(
          QDir(Q(dir.path())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
          (QStringList{"long.txt", "target.txt"}));
      return;
    }
    // Reached only when all four sizes finished before a cancel could stop them.
    QFAIL("no conversion lasted long enough to be cancelled");
  }
};

// The moc include is needed because this Q_OBJECT class is defined in the .cpp file itself.
QTEST_MAIN(ConvertDialogTest)
#include "ConvertDialogTest.moc"
