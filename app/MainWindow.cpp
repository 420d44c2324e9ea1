/*
 * Builds the program's fixed-size main window and connects each of its controls to what it opens.
 * The constructor lays out a welcome line and an advert line, a 2×4 grid of large buttons, two
 * link labels with an exit button, a menu bar and a status bar, and then wires them. BindDialog
 * ties a button and/or a menu item to OpenModal. OpenOnDrop sends files dropped on six of the
 * buttons through OpenWithFiles, which hands them to a fresh dialog before it runs. OpenFiles
 * feeds the start-up files into that same OpenWithFiles path. The window's size is frozen only
 * after every widget, the menu bar and the status bar are in place.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "AboutDialog.h"
#include "AddTextDialog.h"
#include "BatchSplitDialog.h"
#include "ChapterSplitDialog.h"
#include "ContactDialog.h"
#include "Contacts.h"
#include "ConvertDialog.h"
#include "CustomDevelopmentDialog.h"
#include "Desktop.h"
#include "LinkLabel.h"
#include "MergeDialog.h"
#include "OpenModal.h"
#include "ReplaceDialog.h"
#include "SplitDialog.h"
#include "Widgets.h"
#include "qinghe/Version.h"

namespace qinghe {
namespace {

// Scales the style's default point size by 1.5, so a 10 pt font becomes 15 pt, and bolds it. Every
// grid button is fixed at 112×96 pixels, so the cells stay equal whatever the label's length.
QPushButton* LargeButton(const char* name, const QString& text) {
  auto* button = Named(new QPushButton(text), name);
  QFont font = button->font();
  font.setPointSizeF(font.pointSizeF() * 1.5);
  font.setBold(true);
  button->setFont(font);
  button->setFixedSize(112, 96);
  return button;
}

QAction* Item(QMenu* menu, const char* name, const QString& text) {
  return Named(menu->addAction(text), name);
}

}  // namespace

// The lambda is connected with this as its context, so the connection goes away with the window. A
// null button or item is skipped, which lets menu-only commands pass nullptr.
template <class Dialog>
void MainWindow::BindDialog(QAbstractButton* button, QAction* item) {
  const auto open = [this] { OpenModal<Dialog>(this); };
  if (button) connect(button, &QAbstractButton::clicked, this, open);
  if (item) connect(item, &QAction::triggered, this, open);
}

template <class Dialog>
void MainWindow::OpenOnDrop(QAbstractButton* button, DropTarget target) {
  AcceptFileDrops(button, target,
                  [this](const QStringList& files) { OpenWithFiles<Dialog>(files); });
}

// The dialog lives on the stack and exec() blocks until it closes, so one such dialog is open at a
// time. A dialog type with no drop target still opens, just without the files.
template <class Dialog>
void MainWindow::OpenWithFiles(const QStringList& files) {
  Dialog dialog(this);
  // Taken once the dialog shows, as a drop onto it would be.
  if (FileDrop* drop = DropTargetOf(&dialog)) drop->Deliver(files);
  dialog.exec();
}

// Each name is checked with QFileInfo and kept as an absolute path, resolved against the current
// directory. For example, [a.txt, some/dir, b.txt] keeps two files, so the batch dialog opens. An
// empty or all-invalid list opens nothing. Duplicates are not removed, so a.txt given twice counts
// as two files.
void MainWindow::OpenFiles(const QStringList& files) {
  QStringList regular;
  for (const QString& file : files) {
    if (QFileInfo(file).isFile()) regular << QFileInfo(file).absoluteFilePath();
  }
  if (regular.size() == 1) OpenWithFiles<SplitDialog>(regular);
  if (regular.size() > 1) OpenWithFiles<BatchSplitDialog>(regular);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  // The caption joins the name, kShortVersion and the home page address, with three spaces before
  // the address.
  setWindowTitle(QStringLiteral("青禾Txt分割器 V") + QString::fromLatin1(kShortVersion) +
                 QStringLiteral("   ") + kHomePageUrl);
  // System menu, minimise and close; no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* welcome =
      Named(new QLabel(QStringLiteral("欢迎您使用青禾分割器，软件不断更新，请到官网下载最新版本")),
            "StaticText1");
  QFont bold = welcome->font();
  bold.setBold(true);
  welcome->setFont(bold);
  auto* advert = Named(new QLabel(QStringLiteral("广告位招租  日下载量过千 QQ：") + contacts::kQq),
                       "StaticText3");

  auto* split = LargeButton("BtnCut", QStringLiteral("普通分割"));
  auto* chapter = LargeButton("BtnChapter", QStringLiteral("章节分割"));
  auto* merge = LargeButton("BtnMerge", QStringLiteral("小说合并"));
  auto* convert = LargeButton("BtnConvert", QStringLiteral("编码转换"));
  auto* replace = LargeButton("BtnReplace", QStringLiteral("替换字符"));
  auto* add = LargeButton("BtnAdd", QStringLiteral("添加字符"));
  auto* develop = LargeButton("BtnDevelop", QStringLiteral("定制开发"));
  auto* contact = LargeButton("BtnContact", QStringLiteral("联系客服"));
  auto* buttons = new QGridLayout;
  buttons->setSpacing(12);
  // Row-major order fixes each button's cell: split, chapter, merge and convert fill row 0, and
  // the other four fill row 1.
  QPushButton* const grid[2][4] = {{split, chapter, merge, convert},
                                   {replace, add, develop, contact}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) buttons->addWidget(grid[row][column], row, column);
  }

  auto* garbledHelp = Named(new LinkLabel(QStringLiteral("分割后乱码解决办法")), "TxtMethod");
  auto* homePage = Named(new LinkLabel(QStringLiteral("青禾分割器官网")), "StaticText2");
  auto* exit = Named(new QPushButton(QStringLiteral("退出系统")), "BtnExit");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(garbledHelp);
  bottom->addSpacing(16);
  bottom->addWidget(homePage);
  bottom->addStretch();
  bottom->addWidget(exit);

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->addWidget(welcome);
  layout->addWidget(advert);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  layout->addSpacing(8);
  layout->addLayout(bottom);
  setCentralWidget(central);

  // Every menu and action is passed through Named or Item, so each one gets an object name like
  // the widgets do. 批量分割 and 关于 exist only as menu items.
  auto* menus = Named(new QMenuBar, "MainMenu1");
  QMenu* file = Named(menus->addMenu(QStringLiteral("文件(&F)")), "N1");
  QAction* menuExit = Item(file, "MenuExit", QStringLiteral("退出(&E)"));
  QMenu* work = Named(menus->addMenu(QStringLiteral("操作(&O)")), "N3");
  QAction* splitItem = Item(work, "N4", QStringLiteral("普通分割(&C)..."));
  QAction* batchItem = Item(work, "N8", QStringLiteral("批量分割(&B)..."));
  QAction* chapterItem = Item(work, "N5", QStringLiteral("章节分割(&P)..."));
  QAction* mergeItem = Item(work, "N6", QStringLiteral("小说合并(&M)..."));
  Named(work->addSeparator(), "N2");
  QAction* convertItem = Item(work, "C1", QStringLiteral("编码转换(&E)..."));
  QAction* replaceItem = Item(work, "R1", QStringLiteral("替换字符(&R)..."));
  QAction* addItem = Item(work, "A1", QStringLiteral("添加字符(&A)..."));
  QMenu* help = Named(menus->addMenu(QStringLiteral("帮助(&H)")), "H1");
  QAction* homePageItem = Item(help, "MenuHomePage", QStringLiteral("官方主页(&H)..."));
  QAction* developItem = Item(help, "N7", QStringLiteral("定制开发(&D)..."));
  QAction* contactItem = Item(help, "MenuContact", QStringLiteral("联系我们(&C)..."));
  QAction* aboutItem = Item(help, "MenuAbout", QStringLiteral("关于(&A)..."));
  setMenuBar(menus);

  auto* status = Named(new QStatusBar, "StatusBar1");
  status->setSizeGripEnabled(false);
  status->addWidget(new QLabel(QStringLiteral(" 客服QQ：") + contacts::kServiceQq + u' '));
  setStatusBar(status);

  // The batch split and About dialogs get nullptr for the button, because only their menu items
  // open them.
  BindDialog<SplitDialog>(split, splitItem);
  BindDialog<BatchSplitDialog>(nullptr, batchItem);
  BindDialog<ChapterSplitDialog>(chapter, chapterItem);
  BindDialog<MergeDialog>(merge, mergeItem);
  BindDialog<ConvertDialog>(convert, convertItem);
  BindDialog<ReplaceDialog>(replace, replaceItem);
  BindDialog<AddTextDialog>(add, addItem);
  BindDialog<CustomDevelopmentDialog>(develop, developItem);
  BindDialog<ContactDialog>(contact, contactItem);
  BindDialog<AboutDialog>(nullptr, aboutItem);
  // The drop kind matches what each dialog takes. The split, chapter and convert buttons accept
  // one file, and the merge, replace and add buttons accept a list. The develop and contact
  // buttons take no drops.
  OpenOnDrop<SplitDialog>(split, DropTarget::OneFile);
  OpenOnDrop<ChapterSplitDialog>(chapter, DropTarget::OneFile);
  OpenOnDrop<MergeDialog>(merge, DropTarget::FileList);
  OpenOnDrop<ConvertDialog>(convert, DropTarget::OneFile);
  OpenOnDrop<ReplaceDialog>(replace, DropTarget::FileList);
  OpenOnDrop<AddTextDialog>(add, DropTarget::FileList);
  // One lambda serves both the menu item and the link label, so the two always open the same page.
  const auto openHomePage = [] { OpenUrl(kHomePageUrl); };
  connect(homePageItem, &QAction::triggered, this, openHomePage);
  connect(homePage, &LinkLabel::clicked, this, openHomePage);
  connect(garbledHelp, &LinkLabel::clicked, this, [] { OpenUrl(contacts::kHelpPageUrl); });
  // Both exit controls call close() on the window rather than quitting the application themselves.
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  connect(menuExit, &QAction::triggered, this, &QWidget::close);

  // Fixed size, centred on the screen.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // adjustSize lets the layout's fixed-size constraint settle before sizeHint is read.
  // setFixedSize then also counts the menu bar and status bar, which is why this comes after both
  // are set.
  adjustSize();
  setFixedSize(sizeHint());
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // rect() is in local coordinates, so subtracting its centre from the screen's centre gives the
    // top-left corner. On a 1920×1040 available area at the origin, a 500×400 window gives
    // (959,519) − (249,199) = (710,320). With no primary screen the window keeps its default
    // position.
    move(screen->availableGeometry().center() - rect().center());
  }
}

}  // namespace qinghe
