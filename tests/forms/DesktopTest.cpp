// The real desktop behind the seam, driven through Qt's own widgets: its message boxes, its
// pickers (their filters, the folders they remember, the question before a file is
// replaced), and what the shared helpers say when a folder or an address cannot be opened.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "Desktop.h"
#include "ScriptedDesktop.h"

namespace {

// The Qt desktop with its settings in a folder of the test's.
class QtDesktopWithTempSettings : public qinghe::QtDesktop {
 public:
  std::unique_ptr<QSettings> Settings() override {
    return std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")),
                                       QSettings::IniFormat);
  }

 private:
  QTemporaryDir folder_;
};

// Types name into the picker's file name box, as a user does. (QFileDialog::selectFile
// leaves the box alone while it has the focus.)
void Type(QFileDialog* picker, const QString& name) {
  picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
}

struct Seen {
  QString directory;
  QStringList filters;
};

// Runs pick while answering the picker it opens: records where it started and its filters,
// then chooses choice (a name typed into the picker) or cancels when choice is empty.
template <class Pick>
auto Answer(Pick pick, const QString& choice, Seen* seen = nullptr) {
  WhenModalShown([=](QWidget* modal) {
    auto* picker = qobject_cast<QFileDialog*>(modal);
    if (!picker) {  // not the picker: the answer shows it
      modal->close();
      return;
    }
    if (seen) *seen = {picker->directory().absolutePath(), picker->nameFilters()};
    if (choice.isEmpty()) {
      picker->reject();
      return;
    }
    Type(picker, choice);
    static_cast<QDialog*>(picker)->accept();  // QFileDialog's own is protected
  });
  return pick();
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(folderA_.isValid() && folderB_.isValid());
    QFile(folderA_.filePath("novel.txt")).open(QIODevice::WriteOnly);
    QFile(folderB_.filePath("other.txt")).open(QIODevice::WriteOnly);
  }

  // A message's text can be selected, so that a path or a reason can be copied.
  void messagesCanBeCopied() {
    QtDesktopWithTempSettings desktop;
    QString text;
    bool selectable = false;
    WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      text = box->text();
      selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
      box->button(QMessageBox::Ok)->click();
    });
    desktop.Message(nullptr, QStringLiteral("无法打开目录"), qinghe::Desktop::Icon::Warning);
    QCOMPARE(text, QStringLiteral("无法打开目录"));
    QVERIFY(selectable);
  }

  // Open pickers share one folder, the save picker and the folder picker have their own;
  // a cancelled picker changes nothing.
  void pickersStartWhereTheLastOfTheirKindWasLeft() {
    QtDesktopWithTempSettings desktop;
    Seen seen;
    const QString novel = folderA_.filePath("novel.txt");
    QCOMPARE(Answer([&] { return desktop.OpenFile(nullptr, "打开"); }, novel, &seen), novel);
    QCOMPARE(seen.filters, QStringList({"文本文档(*.txt)", "所有文件(*)"}));

    QCOMPARE(Answer([&] { return desktop.OpenFiles(nullptr, "添加文件"); }, QString(), &seen),
             QStringList());
    QCOMPARE(seen.directory, folderA_.path());
    const QString other = folderB_.filePath("other.txt");
    QCOMPARE(Answer([&] { return desktop.OpenFiles(nullptr, "添加文件"); }, other),
             QStringList{other});
    Answer([&] { return desktop.OpenFile(nullptr, "打开"); }, QString(), &seen);
    QCOMPARE(seen.directory, folderB_.path());

    QCOMPARE(Answer([&] { return desktop.PickFolder(nullptr, "目录"); }, folderA_.path()),
             folderA_.path());
    Answer([&] { return desktop.PickFolder(nullptr, "目录"); }, QString(), &seen);
    QCOMPARE(seen.directory, folderA_.path());

    const QString saved = folderB_.filePath("merged.txt");
    QCOMPARE(Answer([&] { return desktop.SaveFile(nullptr, "另存为"); }, saved), saved);
    Answer([&] { return desktop.SaveFile(nullptr, "另存为"); }, QString(), &seen);
    QCOMPARE(seen.directory, folderB_.path());
    QCOMPARE(seen.filters, QStringList({"文本文档(*.txt)", "所有文件(*)"}));
  }

  // The save picker adds ".txt" to a typed name, then asks before it names an existing
  // file; "No" keeps the picker open for another name.
  void savingOverAnExistingFileAsksFirst() {
    QtDesktopWithTempSettings desktop;
    QStringList questions;
    QString answer;
    const auto save = [&](const QString& typed, bool replace) {
      WhenModalShown([&, typed, replace](QWidget* modal) {
        auto* picker = qobject_cast<QFileDialog*>(modal);
        if (!picker) {
          modal->close();
          return;
        }
        picker->setDirectory(folderA_.path());
        WhenModalShown([&, replace](QWidget* question) {
          auto* box = qobject_cast<QMessageBox*>(question);
          if (!box) {
            question->close();
            return;
          }
          questions << box->text();
          box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        Type(picker, typed);
        static_cast<QDialog*>(picker)->accept();    // QFileDialog's own is protected
        if (picker->isVisible()) picker->reject();  // "No": still open
      });
      answer = desktop.SaveFile(nullptr, QStringLiteral("文件合并另存为"));
    };
    save(QStringLiteral("novel"), false);
    QCOMPARE(answer, QString());
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains("novel.txt"), qPrintable(questions.first()));
    save(QStringLiteral("novel.txt"), true);
    QCOMPARE(answer, folderA_.filePath("novel.txt"));
    QCOMPARE(questions.size(), 2);
  }

  // Without a browser or a file manager, the user is told, with what to open by hand.
  void openFailureShowsWhatToCopy() {
    ScriptedDesktop desktop;
    qinghe::OpenFolder(QStringLiteral("/home/读者/小说"));
    qinghe::OpenUrl(QStringLiteral("http://www.qinghe.example/"));
    QVERIFY(desktop.shown.isEmpty());
    desktop.openSucceeds = false;
    qinghe::OpenFolder(QStringLiteral("/home/读者/小说"));
    qinghe::OpenUrl(QStringLiteral("http://www.qinghe.example/"));
    QCOMPARE(desktop.shown.size(), 2);
    QCOMPARE(desktop.shown[0].text, QStringLiteral("无法打开目录，请手动打开：\n/home/读者/小说"));
    QCOMPARE(desktop.shown[1].text, QStringLiteral("无法打开网页，请复制网址到浏览器中打开：\n"
                                                   "http://www.qinghe.example/"));
    for (const auto& shown : desktop.shown) {
      QCOMPARE(shown.icon, qinghe::Desktop::Icon::Warning);
    }
    QCOMPARE(
        desktop.opened,
        QList<QUrl>({QUrl::fromLocalFile("/home/读者/小说"), QUrl("http://www.qinghe.example/"),
                     QUrl::fromLocalFile("/home/读者/小说"), QUrl("http://www.qinghe.example/")}));
  }

 private:
  QTemporaryDir folderA_, folderB_;
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
