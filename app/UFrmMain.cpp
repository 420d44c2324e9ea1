/*
 * Builds the fixed-size main window and binds each button, link label and menu item to a private
 * slot. The constructor lays out the widgets, the menu bar and the status bar. It then uses
 * Command to connect a button and/or a menu item to one member slot. Most slots open a modal
 * dialog through OpenModal, the two link slots go through TUtilsDesktop, and the two exit slots
 * close the window. The size is fixed and the window centred only once the menu bar and status bar
 * are in place, since both count in the size hint.
 */
#include "UFrmMain.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "Contacts.h"
#include "LinkLabel.h"
#include "Named.h"
#include "OpenModal.h"
#include "UFrmAdd.h"
#include "UFrmBatchCut.h"
#include "UFrmChapter.h"
#include "UFrmConvert.h"
#include "UFrmCut.h"
#include "UFrmDevelop.h"
#include "UFrmFeedBack.h"
#include "UFrmMerge.h"
#include "UFrmReplace.h"
#include "UUtilsDesktop.h"

namespace {

// Enlarges the default font by half (12 pt → 18 pt), bolds it and fixes the button at 112×96, so
// all eight grid cells match.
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

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
  // The caption's version is the literal 2.0, followed by three spaces and the home page address.
  setWindowTitle(QStringLiteral("青禾Txt分割器 V2.0") + QStringLiteral("   ") +
                 contacts::kHomePageUrl);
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

  auto* cut = LargeButton("BtnCut", QStringLiteral("普通分割"));
  auto* chapter = LargeButton("BtnChapter", QStringLiteral("章节分割"));
  auto* merge = LargeButton("BtnMerge", QStringLiteral("小说合并"));
  auto* convert = LargeButton("BtnConvert", QStringLiteral("编码转换"));
  auto* replace = LargeButton("BtnReplace", QStringLiteral("替换字符"));
  auto* add = LargeButton("BtnAdd", QStringLiteral("添加字符"));
  auto* develop = LargeButton("BtnDevelop", QStringLiteral("定制开发"));
  auto* contact = LargeButton("BtnContact", QStringLiteral("联系客服"));
  auto* buttons = new QGridLayout;
  buttons->setSpacing(12);
  // Row-major: cut, chapter, merge and convert fill row 0, and the remaining four fill row 1.
  QPushButton* const grid[2][4] = {{cut, chapter, merge, convert},
                                   {replace, add, develop, contact}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) buttons->addWidget(grid[row][column], row, column);
  }

  // method opens the help page for garbled output through TxtMethodClick. homePage shares
  // MenuHomePageClick with the 官方主页 menu item.
  auto* method = Named(new TLinkLabel(QStringLiteral("分割后乱码解决办法")), "TxtMethod");
  auto* homePage = Named(new TLinkLabel(QStringLiteral("青禾分割器官网")), "StaticText2");
  auto* exit = Named(new QPushButton(QStringLiteral("退出系统")), "BtnExit");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(method);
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

  auto* menus = Named(new QMenuBar, "MainMenu1");
  QMenu* file = Named(menus->addMenu(QStringLiteral("文件(&F)")), "N1");
  QAction* menuExit = Item(file, "MenuExit", QStringLiteral("退出(&E)"));
  QMenu* work = Named(menus->addMenu(QStringLiteral("操作(&O)")), "N3");
  QAction* n4 = Item(work, "N4", QStringLiteral("普通分割(&C)..."));
  QAction* n8 = Item(work, "N8", QStringLiteral("批量分割(&B)..."));
  QAction* n5 = Item(work, "N5", QStringLiteral("章节分割(&P)..."));
  QAction* n6 = Item(work, "N6", QStringLiteral("小说合并(&M)..."));
  Named(work->addSeparator(), "N2");
  QAction* c1 = Item(work, "C1", QStringLiteral("编码转换(&E)..."));
  QAction* r1 = Item(work, "R1", QStringLiteral("替换字符(&R)..."));
  QAction* a1 = Item(work, "A1", QStringLiteral("添加字符(&A)..."));
  QMenu* help = Named(menus->addMenu(QStringLiteral("帮助(&H)")), "H1");
  QAction* menuHomePage = Item(help, "MenuHomePage", QStringLiteral("官方主页(&H)..."));
  QAction* n7 = Item(help, "N7", QStringLiteral("定制开发(&D)..."));
  QAction* menuContact = Item(help, "MenuContact", QStringLiteral("联系我们(&C)..."));
  // The help menu holds only three items: the home page, custom development and contact.
  setMenuBar(menus);

  auto* status = Named(new QStatusBar, "StatusBar1");
  status->setSizeGripEnabled(false);
  status->addWidget(new QLabel(QStringLiteral(" 客服QQ：") + contacts::kServiceQq + u' '));
  setStatusBar(status);

  // Each call pairs a button and/or a menu item with one slot. n8 (batch split) has no button. The
  // contact button and the contact menu item get separate slots, and both slots open TFrmFeedBack.
  Command(cut, n4, &TFrmMain::BtnCutClick);
  Command(nullptr, n8, &TFrmMain::N8Click);
  Command(chapter, n5, &TFrmMain::BtnChapterClick);
  Command(merge, n6, &TFrmMain::BtnMergeClick);
  Command(convert, c1, &TFrmMain::BtnConvertClick);
  Command(replace, r1, &TFrmMain::BtnReplaceClick);
  Command(add, a1, &TFrmMain::BtnAddClick);
  Command(develop, n7, &TFrmMain::BtnDevelopClick);
  Command(contact, nullptr, &TFrmMain::BtnContactClick);
  Command(nullptr, menuContact, &TFrmMain::MenuContactClick);
  // These controls are connected directly, because each pair already has its own slot. Both exit
  // slots just call close().
  connect(menuHomePage, &QAction::triggered, this, &TFrmMain::MenuHomePageClick);
  connect(homePage, &TLinkLabel::clicked, this, &TFrmMain::MenuHomePageClick);
  connect(method, &TLinkLabel::clicked, this, &TFrmMain::TxtMethodClick);
  connect(exit, &QPushButton::clicked, this, &TFrmMain::BtnExitClick);
  connect(menuExit, &QAction::triggered, this, &TFrmMain::MenuExitClick);

  // Fixed size, centred on the screen.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // adjustSize applies the layout's fixed-size constraint first. sizeHint then includes the menu
  // bar and status bar, so this must follow setMenuBar and setStatusBar.
  adjustSize();
  setFixedSize(sizeHint());
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // Subtracting the local rect's centre gives the top-left corner. On a 1366×728 available area
    // at the origin, a 480×360 window gives (682,363) − (239,179) = (443,184).
    move(screen->availableGeometry().center() - rect().center());
  }
}

// handler points to a parameterless member slot. Connecting it with this as the receiver runs it
// on this window and drops the connection when the window is destroyed. A null button or item is
// skipped, so a command can have just one side.
void TFrmMain::Command(QAbstractButton* button, QAction* item, Handler handler) {
  if (button) connect(button, &QAbstractButton::clicked, this, handler);
  if (item) connect(item, &QAction::triggered, this, handler);
}

// Every dialog-opening slot hands this window to OpenModal; only the dialog type differs between
// them.
void TFrmMain::BtnCutClick() {
  OpenModal<TFrmCut>(this);
}

void TFrmMain::N8Click() {
  OpenModal<TFrmBatchCut>(this);
}

void TFrmMain::BtnChapterClick() {
  OpenModal<TFrmChapter>(this);
}

void TFrmMain::BtnMergeClick() {
  OpenModal<TFrmMerge>(this);
}

void TFrmMain::BtnConvertClick() {
  OpenModal<TFrmConvert>(this);
}

void TFrmMain::BtnReplaceClick() {
  OpenModal<TFrmReplace>(this);
}

void TFrmMain::BtnAddClick() {
  OpenModal<TFrmAdd>(this);
}

void TFrmMain::BtnDevelopClick() {
  OpenModal<TFrmDevelop>(this);
}

// The contact button and the contact menu item have separate slots, but both open the same
// TFrmFeedBack dialog.
void TFrmMain::BtnContactClick() {
  OpenModal<TFrmFeedBack>(this);
}

void TFrmMain::MenuContactClick() {
  OpenModal<TFrmFeedBack>(this);
}

void TFrmMain::MenuHomePageClick() {
  TUtilsDesktop::OpenHomePage();
}

// Bound to the 分割后乱码解决办法 link; it opens contacts::kHelpPageUrl through the desktop helper.
void TFrmMain::TxtMethodClick() {
  TUtilsDesktop::OpenUrl(contacts::kHelpPageUrl);
}

void TFrmMain::BtnExitClick() {
  close();
}

void TFrmMain::MenuExitClick() {
  close();
}
