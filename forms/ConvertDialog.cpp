#include "ConvertDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <system_error>

#include "Conversion.h"
#include "Desktop.h"
#include "FileDrop.h"
#include "Messages.h"
#include "NativePath.h"
#include "TextUtil.h"
#include "Widgets.h"

namespace qinghe {

ConvertDialog::ConvertDialog(QWidget* parent)
    : QDialog(parent),
      sourceEdit_(Named(new QLineEdit, "TxtFile")),
      chooseButton_(Named(new QPushButton(QStringLiteral("选择文件")), "BtnAdd")) {
  setWindowTitle(QStringLiteral("文件编码转换"));
  auto* convert = Named(new QPushButton(QStringLiteral("开始转换")), "BtnConvert");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BtnCancel");

  auto* file = new QGridLayout;
  file->addWidget(Named(new QLabel(QStringLiteral("需要转换编码的文件:")), "StaticText1"), 0, 0, 1,
                  2);
  sourceEdit_->setMinimumWidth(360);
  file->addWidget(sourceEdit_, 1, 0);
  file->addWidget(chooseButton_, 1, 1);

  auto* help = Named(new QGroupBox(QStringLiteral("使用说明")), "GroupBox1");
  auto* helpLines = new QVBoxLayout(help);
  for (const QString& line : {
           QStringLiteral("Txt文本文件一般是ASCII码格式的，但也有一些不是此格式，比如UTF-8等等。"),
           QStringLiteral(
               "本软件支持ASCII编码格式的Txt文件，如果不是这种格式文件，可能会产生乱码。"),
           QStringLiteral("如果分割或合并后的文件乱码，请在分割或合并之前把文件编码转换一下。"),
           QStringLiteral("特此说明，感谢您的使用！\u3000"),
       }) {
    helpLines->addWidget(new QLabel(line));
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(convert);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file);
  layout->addLayout(buttons);
  layout->addWidget(help);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog frame

  for (QPushButton* button : {chooseButton_, convert, cancel}) button->setAutoDefault(false);
  SetTabChain({chooseButton_, convert, cancel, sourceEdit_});
  chooseButton_->setFocus();

  connect(chooseButton_, &QPushButton::clicked, this, &ConvertDialog::ChooseSourceFile);
  connect(convert, &QPushButton::clicked, this, &ConvertDialog::Convert);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  AcceptFileDrops(this, DropTarget::OneFile,
                  [this](const QStringList& files) { SetSourceFile(files.first()); });

  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void ConvertDialog::ChooseSourceFile() {
  const QString path =
      Desktop::Current().OpenFile(this, QStringLiteral("选择需要编码转换的Txt文件"));
  if (!path.isEmpty()) SetSourceFile(path);
}

void ConvertDialog::SetSourceFile(const QString& path) {
  sourceEdit_->clear();
  sourceEdit_->setText(path);
}

void ConvertDialog::Convert() {
  Desktop& desktop = Desktop::Current();
  const std::string typed = ToNativePath(sourceEdit_->text()).string();
  const std::filesystem::path source(std::string(Trim(typed)));
  if (Status checked = CheckConversionSource(source); !checked.ok()) {
    desktop.Message(this, QString::fromStdString(checked.Message()), Desktop::Icon::Warning);
    chooseButton_->setFocus();
    return;
  }
  const QString target = desktop.SaveFile(this, QStringLiteral("另存为"));
  if (target.isEmpty()) return;

  // The source is read whole before the target is replaced, so the target may be the source.
  const Status converted = ConvertFile(source, ToNativePath(target));
  if (converted.action() == Status::Action::Check) {
    desktop.Message(this, QString::fromStdString(converted.Message()), Desktop::Icon::Warning);
  } else if (!converted.ok()) {
    ShowFailure(this, converted);
  } else {
    desktop.Message(this, QString::fromUtf8(messages::kConvertDone), Desktop::Icon::Warning);
  }
}

}  // namespace qinghe
