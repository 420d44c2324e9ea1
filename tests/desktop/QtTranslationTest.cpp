// Qt's own texts (standard buttons, file pickers) speak Chinese like the rest of the program,
// whatever language the session has (the test runs with LC_ALL=C).
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

#include "DesktopIntegration.h"

class QtTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(translations + QStringLiteral("/qtbase_zh_CN.qm"))) {
      QSKIP("Qt's Chinese translation is not installed (qt6-translations-l10n)");
    }
    QVERIFY(qinghe::LoadQtTranslation(*QCoreApplication::instance()));
  }

  void standardButtonsAreChinese_data() {
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("ok") << QDialogButtonBox::Ok << QStringLiteral("确定");
    QTest::newRow("cancel") << QDialogButtonBox::Cancel << QStringLiteral("取消");
    QTest::newRow("yes") << QDialogButtonBox::Yes << QStringLiteral("是(Y)");
    QTest::newRow("no") << QDialogButtonBox::No << QStringLiteral("否(N)");
    QTest::newRow("open") << QDialogButtonBox::Open << QStringLiteral("打开");
    QTest::newRow("save") << QDialogButtonBox::Save << QStringLiteral("保存");
  }

  void standardButtonsAreChinese() {
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, text);
    QDialogButtonBox box(button);
    // The mnemonic marker (&) is not part of what the user reads.
    QCOMPARE(box.button(button)->text().remove(QLatin1Char('&')), text);
  }

  // Qt's own file picker, used where the desktop offers none, labels its fields in Chinese.
  void filePickerIsChinese() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    labels.sort();
    QCOMPARE(labels, QStringList({QStringLiteral("文件名称(&N)："), QStringLiteral("文件类型："),
                                  QStringLiteral("查找范围：")}));
  }
};

QTEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
