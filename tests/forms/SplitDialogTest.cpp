// The normal split dialog: its checks in order, the radio buttons, the pickers, and real
// cuts on disk.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstring>

#include "ProgressCancel.h"
#include "ScriptedDesktop.h"
#include "SplitDialog.h"
#include "TempDir.h"

using Icon = qinghe::Desktop::Icon;
// Lets Icon be a data column that QFETCH can read.
Q_DECLARE_METATYPE(Icon)

namespace {

QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

// Qt Test calls init before each test function and cleanup after it, so each test gets a fresh
// desktop, temp folder and shown dialog. They are destroyed in reverse order, so the dialog goes
// first.
class SplitDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    desktop_ = std::make_unique<ScriptedDesktop>();
    temp_ = std::make_unique<TempDir>();
    dialog_ = std::make_unique<qinghe::SplitDialog>();
    dialog_->show();
  }
  void cleanup() {
    dialog_.reset();
    temp_.reset();
    desktop_.reset();
  }

  // Each row sets the inputs and expects the first check that refuses: its message, its
  // icon, and where the focus goes ("" = where it was, on the start button).
  void checksRefuseInOrder_data() {
    QTest::addColumn<QString>("file");  // a name in the temp folder, "" for none
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("byCount");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QString>("focus");

    // These must match the dialog's text exactly, wording and punctuation included.
    const QString noFile = "请先选择需要分割的文件!", noFolder = "输出的文件夹不存在!",
                  badSize = "分割大小无效，请重新输入!",
                  sizeRange = "分割大小应大于1KB，且小于10240KB，请重新输入!",
                  badCount = "分割份数无效，请全新输入!",
                  countRange = "分割份数应大于1，且小于500，请重新输入!",
                  tooBig = "文件太大(>4GB)!", notSmaller = "分割大小大于文件大小,不能分割!",
                  unreadable = "无法读取文件：%1\n不是普通文件";  // %1: the file
    // The input checks show no icon; the file checks use the warning icon.
    const Icon none = Icon::None;
    // clang-format off
    QTest::newRow("no file")        << ""          << true  << false << "500"   << "3"   << noFile     << Icon::Warning << "BtnAddFile";
    // A path to a file that does not exist gets the same message as no path at all.
    QTest::newRow("missing file")   << "gone.txt"  << true  << false << "500"   << "3"   << noFile     << Icon::Warning << "BtnAddFile";
    // The size "abc" is also invalid, yet the folder message comes first, so the folder is checked
    // before the size.
    QTest::newRow("no folder")      << "novel.txt" << false << false << "abc"   << "3"   << noFolder   << none << "BtnBrowse";
    // When splitting by size the count is not checked, so "x" there changes nothing.
    QTest::newRow("size letters")   << "novel.txt" << true  << false << "abc"   << "x"   << badSize    << none << "TxtSize";
    QTest::newRow("size empty")     << "novel.txt" << true  << false << ""      << "3"   << badSize    << none << "TxtSize";
    // A trailing blank makes the size invalid rather than being trimmed.
    QTest::newRow("size blank end") << "novel.txt" << true  << false << "5 "    << "3"   << badSize    << none << "TxtSize";
    // Both bounds are exclusive: 1 and 10240 are refused, along with 0 and negatives, while later
    // rows accept 2.
    QTest::newRow("size 1")         << "novel.txt" << true  << false << "1"     << "3"   << sizeRange  << none << "TxtSize";
    QTest::newRow("size 0")         << "novel.txt" << true  << false << "0"     << "3"   << sizeRange  << none << "TxtSize";
    QTest::newRow("size -5")        << "novel.txt" << true  << false << "-5"    << "3"   << sizeRange  << none << "TxtSize";
    QTest::newRow("size 10240")     << "novel.txt" << true  << false << "10240" << "3"   << sizeRange  << none << "TxtSize";
    // When splitting by count, the invalid size is ignored.
    QTest::newRow("count letters")  << "novel.txt" << true  << true  << "abc"   << "x"   << badCount   << none << "TxtCount";
    // Count bounds are exclusive too: 1 and 500 are both refused.
    QTest::newRow("count 1")        << "novel.txt" << true  << true  << "500"   << "1"   << countRange << none << "TxtCount";
    QTest::newRow("count 500")      << "novel.txt" << true  << true  << "500"   << "500" << countRange << none << "TxtCount";
    // A FIFO is not a regular file; %1 is replaced with its full path, and focus returns to the
    // file button.
    QTest::newRow("unreadable")     << "fifo.txt"  << true  << false << "2"     << "3"   << unreadable << Icon::Warning << "BtnAddFile";
    // Exactly 2^32 bytes is refused; focus stays on the cut button.
    QTest::newRow("4 GiB")          << "huge.txt"  << true  << false << "2"     << "3"   << tooBig     << none << "";
    // 2 KB is 2048 bytes, the whole file, so a part must be strictly smaller than the file.
    QTest::newRow("part = file")    << "2k.txt"    << true  << false << "2"     << "3"   << notSmaller << none << "";
    // An empty file is refused in both modes.
    QTest::newRow("empty by size")  << "empty.txt" << true  << false << "2"     << "3"   << notSmaller << none << "";
    QTest::newRow("empty by count") << "empty.txt" << true  << true  << "500"   << "2"   << notSmaller << none << "";
    // clang-format on
  }
  // Setup leaves five entries in the folder: four regular files and the FIFO. Checking for five
  // afterwards proves that no part was written.
  void checksRefuseInOrder() {
    QFETCH(QString, file);
    QFETCH(bool, folder);
    QFETCH(bool, byCount);
    QFETCH(QString, size);
    QFETCH(QString, count);
    QFETCH(QString, message);
    QFETCH(Icon, icon);
    QFETCH(QString, focus);
    temp_->Write("novel.txt", std::string(5000, 'a'));
    temp_->Write("2k.txt", std::string(2048, 'a'));
    temp_->Write("empty.txt", "");
    QCOMPARE(::mkfifo((*temp_ / "fifo.txt").c_str(), 0600), 0);
    // resize_file makes a sparse file of 4294967296 bytes without writing its content.
    std::filesystem::resize_file(temp_->Write("huge.txt", ""), std::uintmax_t{1} << 32);

    if (!file.isEmpty()) Edit("TxtFilePath")->setText(Q(*temp_ / file.toStdString()));
    if (folder) Edit("TxtFolderPath")->setText(Q(temp_->path()));
    Radio(byCount ? "RBtnSplit1" : "RBtnSplit2")->click();
    Edit("TxtSize")->setText(size);
    Edit("TxtCount")->setText(count);
    auto* cut = Button("BtnCut");
    // Focus is put on the cut button so that rows with an empty focus column prove it did not
    // move.
    cut->setFocus();
    cut->click();

    QCOMPARE(desktop_->shown.size(), 1);
    QCOMPARE(desktop_->last().text,
             message.contains("%1") ? message.arg(Q(*temp_ / file.toStdString())) : message);
    QCOMPARE(desktop_->last().icon, icon);
    QCOMPARE(dialog_->focusWidget()->objectName(), focus.isEmpty() ? "BtnCut" : focus);
    QCOMPARE(std::distance(std::filesystem::directory_iterator(temp_->path()), {}), 5);
    // Each refusal restores any busy cursor it set.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // Choosing a mode enables its edit, focuses it and selects all of its text. The other edit is
  // disabled but keeps its value, such as "64" or the default "3".
  void radioButtonsEnableAndFocusTheirEdit() {
    Edit("TxtSize")->setText("64");
    Radio("RBtnSplit1")->click();
    QVERIFY(Edit("TxtCount")->isEnabled());
    QCOMPARE(dialog_->focusWidget(), Edit("TxtCount"));
    QCOMPARE(Edit("TxtCount")->selectedText(), "3");
    QVERIFY(!Edit("TxtSize")->isEnabled());
    QCOMPARE(Edit("TxtSize")->text(), "64");

    Radio("RBtnSplit2")->click();
    QVERIFY(Edit("TxtSize")->isEnabled());
    QCOMPARE(dialog_->focusWidget(), Edit("TxtSize"));
    QCOMPARE(Edit("TxtSize")->selectedText(), "64");
    QVERIFY(!Edit("TxtCount")->isEnabled());
    QCOMPARE(Edit("TxtCount")->text(), "3");
  }

  // Each queue holds one answer, so the second clicks find them empty and act as cancelled
  // pickers. pickerTitles records all four titles in order, and the window title takes the chosen
  // file's name.
  void pickersFillThePathsAndCaption() {
    const QString file = Q(temp_->Write("小说.txt", "abc"));
    desktop_->openFiles.enqueue(file);
    desktop_->folders.enqueue(Q(temp_->path()));
    Button("BtnAddFile")->click();
    Button("BtnBrowse")->click();
    Button("BtnAddFile")->click();  // cancelled: nothing changes
    Button("BtnBrowse")->click();
    QCOMPARE(desktop_->pickerTitles, QStringList({"选择需要分割的Txt文件", "请选择输出目录",
                                                  "选择需要分割的Txt文件", "请选择输出目录"}));
    QCOMPARE(Edit("TxtFilePath")->text(), file);
    QCOMPARE(Edit("TxtFolderPath")->text(), Q(temp_->path()));
    QCOMPARE(dialog_->windowTitle(), "普通分割 - 小说.txt");
  }

  // The chosen file's encoding is shown, since it decides where a part may end.
  void showsTheEncodingOfTheChosenFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    // Plain ASCII is shown as GBK.
    QTest::newRow("ascii") << QByteArray("abc") << "GBK";
    QTest::newRow("gbk") << QByteArray("\xB5\xDA\xD2\xBB\xD5\xC2\xC4\xFA\xBA\xC3") << "GBK";
    QTest::newRow("utf-8") << QString("第一章 你好").toUtf8() << "UTF-8";
    QTest::newRow("utf-8 mark") << QByteArray(
                                       "\xEF\xBB\xBF"
                                       "abc")
                                << "UTF-8 (BOM)";
    // The length 4 is given because the embedded NUL would otherwise end the array after "a".
    QTest::newRow("utf-16le") << QByteArray(
                                     "\xFF\xFE"
                                     "a\0",
                                     4)
                              << "UTF-16LE";
  }
  void showsTheEncodingOfTheChosenFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    desktop_->openFiles.enqueue(Q(temp_->Write("小说.txt", content.toStdString())));
    Button("BtnAddFile")->click();
    QCOMPARE(dialog_->findChild<QLabel*>("LblEncoding")->text(), shown);
  }

  // A GBK text one byte off its character pairs, cut by 2 KB: no part ends inside a
  // character, the parts join back into the novel, and the folder opens when asked.
  void cutsByBytesAndOpensTheFolder_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("open folder") << true;
    QTest::newRow("do not open") << false;
  }
  // The novel is 1 + 2500 × 2 = 5001 bytes. A 2048-byte first part would end inside a pair, so it
  // stops at 2047. The next part starts on a pair and takes 2048 bytes, ending at 4095, leaving
  // 906 bytes for the third part.
  void cutsByBytesAndOpensTheFolder() {
    QFETCH(bool, open);
    std::string novel = "a";
    for (int i = 0; i < 2500; ++i) novel += "\xD6\xD0";  // 中
    const auto source = temp_->Write("novel.txt", novel);
    const auto out = *temp_ / "out";
    std::filesystem::create_directory(out);
    Edit("TxtFilePath")->setText(Q(source));
    Edit("TxtFolderPath")->setText(Q(out));
    Edit("TxtSize")->setText("2");
    dialog_->findChild<QCheckBox*>("ChBOpen")->setChecked(open);
    Button("BtnCut")->click();

    QCOMPARE(desktop_->shown.size(), 1);
    QCOMPARE(desktop_->last().text, "分割文件成功!");
    QCOMPARE(desktop_->last().icon, Icon::Information);
    // The output folder is opened only when the checkbox is set.
    QCOMPARE(desktop_->opened, open ? QList<QUrl>{QUrl::fromLocalFile(Q(out))} : QList<QUrl>{});
    const std::string first = ReadBytes(out / "novel01.txt");
    QCOMPARE(first.size(), 2047u);
    QCOMPARE(first + ReadBytes(out / "novel02.txt") + ReadBytes(out / "novel03.txt"), novel);
    QVERIFY(!std::filesystem::exists(out / "novel04.txt"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // A successful cut leaves the inputs as they were.
    QCOMPARE(Edit("TxtSize")->text(), "2");  // the dialog stays as it was
  }

  // 10 bytes into 4 parts: a part size of 2.5 rounded to 2, plus 2, gives 4, 4 and 2.
  void cutsByCount() {
    const auto source = temp_->Write("ten.txt", "0123456789");
    Edit("TxtFilePath")->setText(Q(source));
    Edit("TxtFolderPath")->setText(Q(temp_->path()));
    Radio("RBtnSplit1")->click();
    Edit("TxtCount")->setText("4");
    Button("BtnCut")->click();
    QCOMPARE(desktop_->last().text, "分割文件成功!");
    QCOMPARE(ReadBytes(*temp_ / "ten01.txt"), "0123");
    QCOMPARE(ReadBytes(*temp_ / "ten02.txt"), "4567");
    QCOMPARE(ReadBytes(*temp_ / "ten03.txt"), "89");
  }

  void failedCutSaysSoAndOpensNothing() {
    const auto source = temp_->Write("novel.txt", std::string(5000, 'a'));
    // A folder takes the first part's name, so opening it for writing fails with EISDIR.
    std::filesystem::create_directory(*temp_ / "novel01.txt");  // the first part cannot be made
    Edit("TxtFilePath")->setText(Q(source));
    Edit("TxtFolderPath")->setText(Q(temp_->path()));
    Edit("TxtSize")->setText("2");
    Button("BtnCut")->click();
    QCOMPARE(desktop_->shown.size(), 1);
    // The engine's reason, naming the part.
    QCOMPARE(desktop_->last().text, "分割文件失败!\n无法写入文件：" + Q(*temp_ / "novel01.txt") +
                                        "\n" + QString::fromLocal8Bit(std::strerror(EISDIR)));
    QCOMPARE(desktop_->last().icon, Icon::Warning);
    QVERIFY(desktop_->opened.isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // A long cut runs with a progress dialog; "取消" stops it, the whole parts stay and the
  // message says how many.
  void cancelKeepsThePartsWritten() {
    // Sparse, so nothing is read from the disk; 64 parts of 64 MiB take far longer to write
    // than the dialog takes to show.
    const auto source = temp_->Write("long.txt", "");
    // 4294967295 bytes is one byte under the 4 GiB refusal. Divided by 64 it is about 67108863.98,
    // which with the +2 from cutsByCount gives the 64 MiB + 2 size checked per part.
    std::filesystem::resize_file(source, (std::uintmax_t{4} << 30) - 1);
    const auto out = *temp_ / "out";
    std::filesystem::create_directory(out);
    Edit("TxtFilePath")->setText(Q(source));
    Edit("TxtFolderPath")->setText(Q(out));
    Radio("RBtnSplit1")->click();
    Edit("TxtCount")->setText("64");
    ProgressCancel cancel;
    Button("BtnCut")->click();
    QVERIFY(cancel.pressed());
    // Parts are counted in the output folder, which holds nothing else.
    const auto parts = std::distance(std::filesystem::directory_iterator(out), {});
    QVERIFY(parts < 64);
    QCOMPARE(desktop_->shown.size(), 1);
    QCOMPARE(desktop_->last().text, QString("已取消，已写出 %1 个文件。").arg(parts));
    for (int i = 1; i <= parts; ++i) {  // whole parts only
      // Part numbers below 10 are padded to two digits, as long01.txt.
      const std::string name = (i < 10 ? "long0" : "long") + std::to_string(i) + ".txt";
      QCOMPARE(std::filesystem::file_size(out / name), (std::uintmax_t{64} << 20) + 2);
    }
    // A cancelled cut does not open the folder.
    QVERIFY(desktop_->opened.isEmpty());
  }

  void developLinkOpensDevelopOverTheDialog() {
    QCOMPARE(OpenedBy([&] {
               QTest::mouseClick(dialog_->findChild<QLabel*>("TxtDevelop"), Qt::LeftButton);
             }),
             "qinghe::CustomDevelopmentDialog");
    // The split dialog stays open under the one the link opened.
    QVERIFY(dialog_->isVisible());
  }

 private:
  // These look up children of the current dialog_ by object name, so they only work between init
  // and cleanup.
  QLineEdit* Edit(const char* name) { return dialog_->findChild<QLineEdit*>(name); }
  QPushButton* Button(const char* name) { return dialog_->findChild<QPushButton*>(name); }
  QRadioButton* Radio(const char* name) { return dialog_->findChild<QRadioButton*>(name); }

  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<TempDir> temp_;
  std::unique_ptr<qinghe::SplitDialog> dialog_;
};

QTEST_MAIN(SplitDialogTest)
#include "SplitDialogTest.moc"
