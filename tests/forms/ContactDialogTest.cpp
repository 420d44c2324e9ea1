// The contact and custom-development dialogs: their links, and how they stack.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ContactDialog.h"
#include "Contacts.h"
#include "CustomDevelopmentDialog.h"
#include "MainWindow.h"
#include "ScriptedDesktop.h"
#include "qinghe/Version.h"

// Opens the contact dialog alone and then through the main window, checking that each dialog
// stacks over the one that opened it.
class ContactDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Each link label, when clicked, opens the URL it shows, and those texts match kHomePageUrl and
  // kShopUrl.
  void feedBackLinksOpenWhatTheyShow() {
    ScriptedDesktop desktop;
    qinghe::ContactDialog dialog;
    dialog.show();
    auto* home = dialog.findChild<QLabel*>(QStringLiteral("TxtHomePage"));
    auto* shop = dialog.findChild<QLabel*>(QStringLiteral("TxtTaoBao"));
    QTest::mouseClick(home, Qt::LeftButton);
    QTest::mouseClick(shop, Qt::LeftButton);
    QCOMPARE(desktop.opened, QList<QUrl>({QUrl(home->text()), QUrl(shop->text())}));
    QCOMPARE(home->text(), QString::fromUtf8(qinghe::kHomePageUrl));
    QCOMPARE(shop->text(), QString::fromUtf8(qinghe::contacts::kShopUrl));

    dialog.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    QVERIFY(!dialog.isVisible());
  }

  // Main window → "定制开发" → "联系我们": each dialog opens over the one beneath and
  // closing it returns there.
  void developOpensContactOverItself() {
    ScriptedDesktop desktop;
    qinghe::MainWindow window;
    window.show();
    // "class caption" of each dialog as it opened, and what stayed open beneath it.
    QStringList opened;
    bool contactHadFocus = false;
    bool developOpenBeneath = false;
    bool developOpenAfter = false;
    // Records the class name and caption of each modal as it opens, kept as they stand, including
    // the trailing space after the development dialog's caption.
    const auto seen = [&](QWidget* modal) {
      opened << QString::fromLatin1(modal->metaObject()->className()) + u' ' + modal->windowTitle();
    };
    // The handlers nest: the first handles the development dialog and registers the second before
    // clicking contact, so the second closes the contact dialog shown over it.
    WhenModalShown([&](QWidget* develop) {
      seen(develop);
      auto* contact = develop->findChild<QPushButton*>(QStringLiteral("BtnContact"));
      contactHadFocus = develop->focusWidget() == contact;
      WhenModalShown([&](QWidget* feedBack) {
        seen(feedBack);
        // The development dialog must still be visible beneath the contact dialog.
        developOpenBeneath = develop->isVisible();
        feedBack->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
      });
      contact->click();
      // Closing contact returns to the development dialog, still open; closing that returns to the
      // main window.
      developOpenAfter = develop->isVisible();
      develop->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    window.findChild<QPushButton*>(QStringLiteral("BtnDevelop"))->click();

    QCOMPARE(opened, QStringList({"qinghe::CustomDevelopmentDialog 定制开发 ",
                                  "qinghe::ContactDialog 联系我们"}));
    QVERIFY(contactHadFocus);
    QVERIFY(developOpenBeneath);
    QVERIFY(developOpenAfter);
    QVERIFY(window.isVisible());
  }
};

QTEST_MAIN(ContactDialogTest)
#include "ContactDialogTest.moc"
