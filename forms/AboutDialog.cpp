/*
 * Builds the about box: the application icon, the program name in a larger bold font, the version,
 * the licence text and a clickable home-page link, with one OK button that accepts the dialog. The
 * icon sits at the top left beside the column of texts, and the button is pushed to the right
 * below them.
 */
#include "AboutDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Contacts.h"
#include "Desktop.h"
#include "LinkLabel.h"
#include "Widgets.h"
#include "qinghe/Version.h"

namespace qinghe {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于青禾分割器"));

  auto* icon = new QLabel;
  icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  auto* name = Named(new QLabel(QStringLiteral("青禾分割器")), "LblName");
  QFont large = name->font();
  // The name is 1.5 times the default point size, so a 9-point font becomes 13.5 points.
  large.setPointSizeF(large.pointSizeF() * 1.5);
  large.setBold(true);
  name->setFont(large);
  auto* version =
      Named(new QLabel(QStringLiteral("版本 ") + QString::fromLatin1(kVersion)), "LblVersion");
  auto* licence = Named(new QLabel(QStringLiteral("本程序是自由软件，按 GNU 通用公共许可证"
                                                  "第 3 版或更新版本（GPL-3.0-or-later）发布。")),
                        "LblLicence");
  auto* homePage = Named(new LinkLabel(QString::fromUtf8(kHomePageUrl)), "TxtHomePage");
  // The lambda captures nothing and opens kHomePageUrl itself rather than reading the label's
  // text.
  connect(homePage, &LinkLabel::clicked, this, [] { OpenUrl(kHomePageUrl); });
  auto* ok = Named(new QPushButton(QStringLiteral("确定")), "BtnOk");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(version);
  texts->addSpacing(8);
  texts->addWidget(licence);
  texts->addWidget(homePage);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(texts);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus();
}

}  // namespace qinghe
