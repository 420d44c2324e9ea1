/*
 * Shows a fixed-size notice about custom development, with a button that opens the contact dialog
 * through OpenModal and a cancel button that rejects this dialog.
 */
#include "CustomDevelopmentDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ContactDialog.h"
#include "OpenModal.h"
#include "Widgets.h"

namespace qinghe {

CustomDevelopmentDialog::CustomDevelopmentDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("定制开发 "));

  auto* contact = Named(new QPushButton(QStringLiteral("联系我们")), "BtnContact");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BtnCancel");
  // Only cancel loses auto-default, so the contact button, which holds the focus at start, answers
  // Enter.
  cancel->setAutoDefault(false);
  connect(contact, &QPushButton::clicked, this, &CustomDevelopmentDialog::OpenContact);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(contact);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Named(new QLabel(QStringLiteral("本工作室承接软件定制开发，根据您的需求进行开发软件。")),
            "StaticText1"));
  layout->addWidget(Named(
      new QLabel(
          QStringLiteral("如果您有个性化的需求，比如批量操作处理Txt文件等等，都可以联系我们。")),
      "StaticText2"));
  layout->addWidget(Named(new QLabel(QStringLiteral("本工作室长期从事软件应用开发，软件定制开发不免"
                                                    "费，或多或少的会收一小点劳务费用。")),
                          "StaticText3"));
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The notice keeps the size its labels need and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  contact->setFocus();
}

void CustomDevelopmentDialog::OpenContact() {
  // This dialog is passed as the parent, so the contact dialog appears over it.
  OpenModal<ContactDialog>(this);
}

}  // namespace qinghe
