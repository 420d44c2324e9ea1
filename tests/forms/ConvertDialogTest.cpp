// The conversion dialog: its layout, the source checks and the conversion itself.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Child.h"
#include "ConvertDialog.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"

namespace {

QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

const QString kMissing = QStringLiteral("要转换的文件不存在，请重新选择!");
const QString kDone = QStringLiteral("转换成功!");

}  // namespace

class ConvertDialogTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

  // Runs the conversion of the field text with the save picker answering target (empty:
  // cancelled); returns what the dialog showed.
  static ScriptedDesktop::Shown Convert(qinghe::ConvertDialog& form, const QString& field,
                                        ScriptedDesktop& desktop, const QString& target) {
    Child<QLineEdit>(&form, "TxtFile")->setText(field);
    if (!target.isEmpty()) desktop.saveFiles.enqueue(target);
    Child<QPushButton>(&form, "BtnConvert")->click();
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
    auto* help = form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    QCOMPARE(help->title(), QStringLiteral("使用说明"));
    QStringList lines;
    for (const QLabel* label : help->findChildren<QLabel*>()) lines << label->text();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QStringLiteral("Txt文本文件一般是ASCII码格式的")));
    QCOMPARE(lines[3], QStringLiteral("特此说明，感谢您的使用！\u3000"));

    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(&form, "BtnAdd"));
    QCOMPARE(TabChain(Child<QPushButton>(&form, "BtnAdd"), 4),
             (QList<QWidget*>{
                 Child<QPushButton>(&form, "BtnConvert"), Child<QPushButton>(&form, "BtnCancel"),
                 Child<QLineEdit>(&form, "TxtFile"), Child<QPushButton>(&form, "BtnAdd")}));
  }

  void addPicksTheSource() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    desktop.openFiles.enqueue(QStringLiteral("/novels/a.txt"));
    Child<QPushButton>(&form, "BtnAdd")->click();
    Child<QPushButton>(&form, "BtnAdd")->click();  // cancelled: the field stays
    QCOMPARE(Child<QLineEdit>(&form, "TxtFile")->text(), QStringLiteral("/novels/a.txt"));
    QCOMPARE(desktop.pickerTitles, QStringList(2, QStringLiteral("选择需要编码转换的Txt文件")));
  }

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
    Child<QPushButton>(&form, "BtnConvert")->setFocus();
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
    const auto source = dir_.Write("utf8.txt", "\xEF\xBB\xBF第一章\na");
    const auto target = dir_ / "gbk.txt";
    const auto shown =
        Convert(form, QStringLiteral(" \t") + Q(source) + QStringLiteral("  "), desktop, Q(target));
    QCOMPARE(shown.text, kDone);
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(desktop.pickerTitles, QStringList{QStringLiteral("另存为")});
    QCOMPARE(ReadBytes(target), std::string("\xB5\xDA\xD2\xBB\xD5\xC2\r\na\r\n"));
  }

  void convertsInPlaceAndReplacesTargets() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    const auto source = dir_.Write("in-place.txt", std::string("\xFF\xFE\x2C\x7B\n\0", 6));
    QCOMPARE(Convert(form, Q(source), desktop, Q(source)).text, kDone);
    QCOMPARE(ReadBytes(source), std::string("\xB5\xDA\r\n"));

    const auto ansi = dir_.Write("ansi.txt", "a\nb");
    const auto existing = dir_.Write("existing.txt", "old text");
    QCOMPARE(Convert(form, Q(ansi), desktop, Q(existing)).text, kDone);
    QCOMPARE(ReadBytes(existing), std::string("a\r\nb\r\n"));
  }

  void cancelledSaveDoesNothing() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    const auto source = dir_.Write("kept.txt", "a\n");
    Convert(form, Q(source), desktop, QString());
    QVERIFY(desktop.shown.isEmpty());
    QCOMPARE(ReadBytes(source), std::string("a\n"));
  }

  // Malformed UTF-8 decodes to nothing: converting it in place would destroy it.
  void refusesTextThatDecodesToNothing() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    const std::string malformed = "\xEF\xBB\xBF第一\xE7\xAB";
    const auto source = dir_.Write("bad.txt", malformed);
    const auto shown = Convert(form, Q(source), desktop, Q(source));
    QCOMPARE(shown.text, QStringLiteral("文件编码有误，无法转换!"));
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(ReadBytes(source), malformed);
  }

  void reportsAFailedWrite() {
    ScriptedDesktop desktop;
    qinghe::ConvertDialog form;
    const auto source = dir_.Write("good.txt", "a");
    const auto shown = Convert(form, Q(source), desktop, Q(dir_ / "no/out.txt"));
    QVERIFY2(shown.text.startsWith(QStringLiteral("无法写入文件")), qPrintable(shown.text));
    QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    QCOMPARE(desktop.shown.size(), 1);
  }
};

QTEST_MAIN(ConvertDialogTest)
#include "ConvertDialogTest.moc"
