// The options of the split dialogs survive a restart: a new dialog over the same settings
// shows what the last one was closed with; new settings show the defaults.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>
#include <memory>

#include "BatchSplitDialog.h"
#include "Child.h"
#include "ScriptedDesktop.h"
#include "Settings.h"
#include "SplitDialog.h"

namespace {

std::unique_ptr<QDialog> MakeDialog(bool batch) {
  if (batch) return std::make_unique<qinghe::BatchSplitDialog>();
  return std::make_unique<qinghe::SplitDialog>();
}

// The options as the user sees them; a disabled edit is marked.
QStringList Options(const QDialog& dialog) {
  const auto edit = [&](const char* name) {
    const auto* line = Child<QLineEdit>(&dialog, name);
    return line->text() + (line->isEnabled() ? "" : " (off)");
  };
  return {Child<QRadioButton>(&dialog, "RBtnSplit1")->isChecked() ? "count" : "size",
          edit("TxtSize"), edit("TxtCount"),
          Child<QCheckBox>(&dialog, "ChBOpen")->isChecked() ? "open" : "stay"};
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void splitOptionsSurviveARestart_data() {
    QTest::addColumn<bool>("batch");
    QTest::newRow("split") << false;
    QTest::newRow("batch") << true;
  }
  void splitOptionsSurviveARestart() {
    QFETCH(bool, batch);
    const QStringList defaults = {"size", "500", "3 (off)", "open"};
    auto desktop = std::make_unique<ScriptedDesktop>();
    {
      std::unique_ptr<QDialog> first = MakeDialog(batch);
      first->show();
      QCOMPARE(Options(*first), defaults);
      Child<QRadioButton>(first, "RBtnSplit1")->click();
      Child<QLineEdit>(first, "TxtCount")->setText("7");
      Child<QCheckBox>(first, "ChBOpen")->setChecked(false);
      first->close();
    }
    std::unique_ptr<QDialog> second = MakeDialog(batch);
    second->show();
    QCOMPARE(Options(*second), QStringList({"count", "500 (off)", "7", "stay"}));
    // Back to splitting by size, closed with Escape.
    Child<QRadioButton>(second, "RBtnSplit2")->click();
    Child<QLineEdit>(second, "TxtSize")->setText("800");
    QVERIFY(QTest::qWaitForWindowActive(second.get()));
    QTest::keyClick(second.get(), Qt::Key_Escape);
    QVERIFY(!second->isVisible());
    QCOMPARE(Options(*MakeDialog(batch)), QStringList({"size", "800", "7 (off)", "stay"}));

    // The other split dialog keeps options of its own.
    QCOMPARE(Options(*MakeDialog(!batch)), defaults);
    // A new desktop, new settings: the defaults.
    second.reset();
    desktop.reset();  // the one it replaced comes back first
    desktop = std::make_unique<ScriptedDesktop>();
    QCOMPARE(Options(*MakeDialog(batch)), defaults);
  }

  // Settings written by hand keep within the limits of the edits.
  void handWrittenSettingsKeepTheLimits() {
    ScriptedDesktop desktop;
    {
      const auto settings = desktop.Settings();
      settings->setValue("split/size", "12345678901234567890");
      settings->setValue("split/openFolder", "false");
    }
    qinghe::SplitDialog dialog;
    QCOMPARE(Options(dialog), QStringList({"size", "1234567890", "3 (off)", "stay"}));
  }

  // Every kind of picker remembers its own folder, while it is there.
  void lastFoldersArePerPickerKind() {
    ScriptedDesktop desktop;
    QTemporaryDir one, two;
    const auto settings = desktop.Settings();
    using qinghe::Picker;
    QCOMPARE(qinghe::LastFolder(*settings, Picker::OpenFile), QString());
    qinghe::RememberFolder(*settings, Picker::OpenFile, one.path());
    qinghe::RememberFolder(*settings, Picker::Folder, two.path());
    QCOMPARE(qinghe::LastFolder(*settings, Picker::OpenFile), one.path());
    QCOMPARE(qinghe::LastFolder(*settings, Picker::SaveFile), QString());
    QCOMPARE(qinghe::LastFolder(*settings, Picker::Folder), two.path());
    two.remove();
    QCOMPARE(qinghe::LastFolder(*settings, Picker::Folder), QString());
  }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
