/*
 * Builds a fixed-size dialog that shows the contact values from contacts as selectable read-only
 * fields and the home page and shop addresses as link labels. Each link opens its address through
 * OpenUrl. The only button closes the dialog by rejecting it.
 */
#include "ContactDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Contacts.h"
#include "Desktop.h"
#include "LinkLabel.h"
#include "Widgets.h"
#include "qinghe/Version.h"

namespace qinghe {
namespace {

// A value the user can select and copy.
QLineEdit* Value(const char* name, const QString& text) {
  auto* edit = Named(new QLineEdit(text), name);
  edit->setReadOnly(true);
  // With the cursor at the start, a value wider than its field shows its beginning rather than its
  // end.
  edit->setCursorPosition(0);
  return edit;
}

}  // namespace

ContactDialog::ContactDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("联系我们"));

  auto* title = Named(new QLabel(QStringLiteral("欢迎您给你们反馈意见!")), "StaticText10");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);

  auto* homePage = Named(new LinkLabel(kHomePageUrl), "TxtHomePage");
  auto* shop = Named(new LinkLabel(contacts::kShopUrl), "TxtTaoBao");
  // The dialog is the context of each connection, so the links stop opening addresses once it is
  // destroyed.
  connect(homePage, &LinkLabel::clicked, this, [] { OpenUrl(kHomePageUrl); });
  connect(shop, &LinkLabel::clicked, this, [] { OpenUrl(contacts::kShopUrl); });

  auto* grid = new QGridLayout;
  grid->addWidget(Named(new QLabel(QStringLiteral("QQ号码：")), "StaticText2"), 0, 0);
  grid->addWidget(Value("Edit1", contacts::kQq), 0, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("官方网站：")), "StaticText3"), 0, 2);
  grid->addWidget(homePage, 0, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("交流QQ群：")), "StaticText9"), 1, 0);
  grid->addWidget(Value("Edit4", contacts::kQqGroup), 1, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("淘宝店址：")), "StaticText7"), 1, 2);
  grid->addWidget(shop, 1, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("Email：")), "StaticText5"), 2, 0);
  grid->addWidget(Value("Edit2", contacts::kEmail), 2, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("旺旺账号：")), "StaticText6"), 3, 0);
  grid->addWidget(Value("Edit3", contacts::kWangwang), 3, 1);
  // Column 1 holds the four value fields, and 180 pixels is its least width however short the
  // values are.
  grid->setColumnMinimumWidth(1, 180);
  grid->setHorizontalSpacing(12);

  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BtnCancel");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addSpacing(8);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The dialog takes the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace qinghe
