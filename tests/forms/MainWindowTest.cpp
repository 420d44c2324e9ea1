// The main window: its commands open the right dialog, its links the right pages, and
// every way of closing it ends the program without a question.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

#include "Contacts.h"
#include "MainWindow.h"
#include "ScriptedDesktop.h"
#include "qinghe/Version.h"

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a fresh scripted desktop and a shown main window, so that messages and opened
  // links from one test do not reach the next.
  void init() {
    desktop_ = std::make_unique<ScriptedDesktop>();
    window_ = std::make_unique<qinghe::MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    // The window is destroyed before the desktop it may still use.
    window_.reset();
    desktop_.reset();
  }

  void looksAsItShould() {
    QCOMPARE(window_->windowTitle(),
             QStringLiteral("青禾Txt分割器 V2.0   ") + qinghe::kHomePageUrl);
    // Equal minimum and maximum sizes mean the window cannot be resized, which fits the missing
    // maximize button.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* bar = window_->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    QVERIFY(bar);
    QCOMPARE(bar->findChild<QLabel*>()->text(),
             QStringLiteral(" 客服QQ：") + qinghe::contacts::kServiceQq + u' ');

    // The menus, their items in order (separator as "-"), with their access keys.
    QStringList menus;
    // Builds one string per menu, "caption: item|item", with "-" for a separator, so the whole
    // menu bar is compared in one step.
    for (QAction* menu : window_->menuBar()->actions()) {
      QStringList items;
      for (QAction* item : menu->menu()->actions()) {
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
      }
      menus << menu->text() + QStringLiteral(": ") + items.join(u'|');
    }
    QCOMPARE(menus, QStringList({
                        "文件(&F): 退出(&E)",
                        "操作(&O): 普通分割(&C)...|批量分割(&B)...|章节分割(&P)...|小说合并(&M)..."
                        "|-|编码转换(&E)...|替换字符(&R)...|添加字符(&A)...",
                        "帮助(&H): 官方主页(&H)...|定制开发(&D)...|联系我们(&C)...|关于(&A)...",
                    }));
  }

  // Each command, by its button and its menu item, opens a new modal instance of its dialog.
  void commandsOpenTheirDialog_data() {
    // An empty button name marks a command that has only a menu item.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("cut") << "BtnCut"
                         << "N4"
                         << "qinghe::SplitDialog";
    QTest::newRow("batch") << ""
                           << "N8"
                           << "qinghe::BatchSplitDialog";
    QTest::newRow("chapter") << "BtnChapter"
                             << "N5"
                             << "qinghe::ChapterSplitDialog";
    QTest::newRow("merge") << "BtnMerge"
                           << "N6"
                           << "qinghe::MergeDialog";
    QTest::newRow("convert") << "BtnConvert"
                             << "C1"
                             << "qinghe::ConvertDialog";
    QTest::newRow("replace") << "BtnReplace"
                             << "R1"
                             << "qinghe::ReplaceDialog";
    QTest::newRow("add") << "BtnAdd"
                         << "A1"
                         << "qinghe::AddTextDialog";
    QTest::newRow("develop") << "BtnDevelop"
                             << "N7"
                             << "qinghe::CustomDevelopmentDialog";
    QTest::newRow("contact") << "BtnContact"
                             << "MenuContact"
                             << "qinghe::ContactDialog";
    QTest::newRow("about") << ""
                           << "MenuAbout"
                           << "qinghe::AboutDialog";
  }
  // OpenedBy runs the given trigger and yields the class name of the dialog it opened. Only the
  // menu path is also checked for modality. No message may appear on either path.
  void commandsOpenTheirDialog() {
    QFETCH(QString, button);
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    auto* action = window_->findChild<QAction*>(item);
    QVERIFY(action);
    auto* pushButton = button.isEmpty() ? nullptr : window_->findChild<QPushButton*>(button);
    QVERIFY(button.isEmpty() || pushButton);
    bool modal = false;
    QCOMPARE(OpenedBy([&] { action->trigger(); }, &modal), dialog);
    QVERIFY(modal);
    if (pushButton) QCOMPARE(OpenedBy([&] { pushButton->click(); }), dialog);
    QVERIFY(desktop_->shown.isEmpty());
  }

  // The next opening of the normal split dialog shows the options of the last one, but
  // neither its file nor its folder.
  void reopenedDialogKeepsOnlyItsOptions() {
    // Takes a snapshot of the split dialog: its title, its file and folder fields, the mode, both
    // numbers, and the open choice. A disabled field gets " (off)".
    const auto state = [](QWidget* cut) {
      const auto edit = [cut](const char* name) {
        auto* line = cut->findChild<QLineEdit*>(name);
        return line->text() + (line->isEnabled() ? "" : " (off)");
      };
      return QStringList{
          cut->windowTitle(),
          edit("TxtFilePath"),
          edit("TxtFolderPath"),
          cut->findChild<QRadioButton*>("RBtnSplit2")->isChecked() ? "size" : "count",
          edit("TxtSize"),
          edit("TxtCount"),
          cut->findChild<QCheckBox*>("ChBOpen")->isChecked() ? "open" : "stay"};
    };
    // At first the size mode is on, with 500 enabled, and the count 3 is disabled.
    const QStringList defaults = {"普通分割", "", "", "size", "500", "3 (off)", "open"};
    auto* button = window_->findChild<QPushButton*>(QStringLiteral("BtnCut"));
    desktop_->openFiles.enqueue(QStringLiteral("/tmp/a.txt"));
    desktop_->folders.enqueue(QStringLiteral("/tmp"));
    QStringList first, second;
    // The callback runs while the modal dialog is open, before the button click returns. It picks
    // a file and a folder from the queued answers, switches to count mode with 9, and unticks the
    // open box. The check inside confirms these changes took effect before closing.
    WhenModalShown([&](QWidget* cut) {
      first = state(cut);
      cut->findChild<QPushButton*>("BtnAddFile")->click();
      cut->findChild<QPushButton*>("BtnBrowse")->click();
      cut->findChild<QRadioButton*>("RBtnSplit1")->click();
      cut->findChild<QLineEdit*>("TxtCount")->setText("9");
      cut->findChild<QCheckBox*>("ChBOpen")->setChecked(false);
      QCOMPARE_NE(state(cut), defaults);
      cut->close();
    });
    button->click();
    WhenModalShown([&](QWidget* cut) {
      second = state(cut);
      cut->close();
    });
    button->click();
    QCOMPARE(first, defaults);
    // The second opening keeps count mode, 9 and "stay", but the file and folder fields are empty
    // again.
    QCOMPARE(second, QStringList({"普通分割", "", "", "count", "500 (off)", "9", "stay"}));
  }

  // The about box: the program's name, its version, its licence and its home page.
  void aboutNamesTheProgramAndItsHomePage() {
    QStringList texts;
    WhenModalShown([&](QWidget* about) {
      for (const char* name : {"LblName", "LblVersion", "LblLicence", "TxtHomePage"}) {
        texts << about->findChild<QLabel*>(name)->text();
      }
      // Clicking the home page label must open its address through the desktop, and only that
      // address.
      QTest::mouseClick(about->findChild<QLabel*>("TxtHomePage"), Qt::LeftButton);
      about->findChild<QPushButton*>("BtnOk")->click();
    });
    window_->findChild<QAction*>(QStringLiteral("MenuAbout"))->trigger();
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts[0], QStringLiteral("青禾分割器"));
    QCOMPARE(texts[1], QStringLiteral("版本 ") + QString::fromLatin1(qinghe::kVersion));
    QVERIFY(texts[2].contains(QStringLiteral("GPL-3.0-or-later")));
    QCOMPARE(texts[3], QString::fromUtf8(qinghe::kHomePageUrl));
    QCOMPARE(desktop_->opened, QList<QUrl>{QUrl(texts[3])});
  }

  // The label, the menu item and the help link are used in this order, so the opened addresses are
  // compared in the same order. The help page must be on the same host as the home page.
  void linksOpenTheirPages() {
    auto* home = window_->findChild<QLabel*>(QStringLiteral("StaticText2"));
    auto* method = window_->findChild<QLabel*>(QStringLiteral("TxtMethod"));
    QTest::mouseClick(home, Qt::LeftButton);
    window_->findChild<QAction*>(QStringLiteral("MenuHomePage"))->trigger();
    QTest::mouseClick(method, Qt::LeftButton);
    const QUrl homePage(qinghe::kHomePageUrl);
    QCOMPARE(desktop_->opened,
             QList<QUrl>({homePage, homePage, QUrl(qinghe::contacts::kHelpPageUrl)}));
    QCOMPARE(QUrl(qinghe::contacts::kHelpPageUrl).path(), QStringLiteral("/htmls/004.html"));
    QCOMPARE(QUrl(qinghe::contacts::kHelpPageUrl).host(), homePage.host());
    QVERIFY(desktop_->shown.isEmpty());

    // Without a browser, the address is shown to be copied.
    desktop_->openSucceeds = false;
    // With openSucceeds false the desktop reports failure, and the panel then shows one message
    // whose last line is the address.
    QTest::mouseClick(method, Qt::LeftButton);
    QCOMPARE(desktop_->shown.size(), 1);
    QVERIFY(
        desktop_->last().text.endsWith(u'\n' + QString::fromUtf8(qinghe::contacts::kHelpPageUrl)));
  }

  // The button, the menu item and the title bar all close the window, which ends the
  // program's event loop, with no question.
  void everyExitEndsTheProgram_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("button") << 0;
    QTest::newRow("menu") << 1;
    QTest::newRow("title bar") << 2;
  }
  void everyExitEndsTheProgram() {
    QFETCH(int, way);
    // A zero-delay timer queues the exit so that it runs only once exec() below has started the
    // event loop.
    QTimer::singleShot(0, window_.get(), [&] {
      if (way == 0) window_->findChild<QPushButton*>(QStringLiteral("BtnExit"))->click();
      if (way == 1) window_->findChild<QAction*>(QStringLiteral("MenuExit"))->trigger();
      if (way == 2) window_->close();
    });
    // After 5000 ms the loop ends with code 1, so a window that fails to end the program fails the
    // comparison rather than hanging the test.
    QTimer stuck;  // the loop would otherwise run on
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    // A return of 0 means the loop ended with the normal exit code. No message may have been
    // shown, so closing asks nothing.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window_->isVisible());
    QVERIFY(desktop_->shown.isEmpty());
  }

 private:
  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<qinghe::MainWindow> window_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
