/*
 * Builds the encoding conversion dialog: a path field with a picker, convert and cancel buttons,
 * and a group of fixed help lines. The dialog is centred on the primary screen. Converting trims
 * the typed path and requires an existing regular file. It then asks for a target through a save
 * dialog and hands both paths to TFileConvert::ConvertFile. A file failure is reported first, then
 * undecodable content, otherwise success.
 */
#include "UFrmConvert.h"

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

#include "Desktop.h"
#include "FileListPanel.h"
#include "Named.h"
#include "UFileConvert.h"
#include "UUtils.h"

TFrmConvert::TFrmConvert(QWidget* parent)
    : QDialog(parent),
      TxtFile(Named(new QLineEdit, "TxtFile")),
      BtnAdd(Named(new QPushButton(QStringLiteral("选择文件")), "BtnAdd")),
      BtnConvert(Named(new QPushButton(QStringLiteral("开始转换")), "BtnConvert")),
      BtnCancel(Named(new QPushButton(QStringLiteral("取消")), "BtnCancel")) {
  setWindowTitle(QStringLiteral("文件编码转换"));

  auto* file = new QGridLayout;
  file->addWidget(Named(new QLabel(QStringLiteral("需要转换编码的文件:")), "StaticText1"), 0, 0, 1,
                  2);
  TxtFile->setMinimumWidth(360);
  file->addWidget(TxtFile, 1, 0);
  file->addWidget(BtnAdd, 1, 1);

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
  buttons->addWidget(BtnConvert);
  buttons->addWidget(BtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file);
  layout->addLayout(buttons);
  layout->addWidget(help);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog frame

  // Tab runs picker, convert, cancel, then the path field, and focus starts on the picker.
  for (QPushButton* button : {BtnAdd, BtnConvert, BtnCancel}) button->setAutoDefault(false);
  setTabOrder(BtnAdd, BtnConvert);
  setTabOrder(BtnConvert, BtnCancel);
  setTabOrder(BtnCancel, TxtFile);
  BtnAdd->setFocus();

  connect(BtnAdd, &QPushButton::clicked, this, &TFrmConvert::BtnAddClick);
  connect(BtnConvert, &QPushButton::clicked, this, &TFrmConvert::BtnConvertClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TFrmConvert::BtnCancelClick);

  // adjustSize comes first so rect() holds the final fixed size when centring. E.g. a 400×300
  // dialog has rect().center() (199,149); on an available area of 0,0,1920×1040 with centre
  // (959,519), it moves to (760,370).
  adjustSize();
  // With no primary screen the dialog keeps its default position.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void TFrmConvert::BtnAddClick() {
  const QString path =
      TDesktop::Current().OpenFile(this, QStringLiteral("选择需要编码转换的Txt文件"));
  if (path.isEmpty()) return;
  TxtFile->clear();
  TxtFile->setText(path);
}

void TFrmConvert::BtnConvertClick() {
  TDesktop& desktop = TDesktop::Current();
  // The typed text is trimmed before ToNativePath, so leading or trailing spaces never reach the
  // file check.
  const std::string typed = TxtFile->text().toStdString();
  const std::filesystem::path source =
      ToNativePath(QString::fromStdString(std::string(TUtils::Trim(typed))));
  std::error_code error;
  // The error_code overload gives false instead of throwing; a directory or a missing path both
  // get the same warning.
  if (!std::filesystem::is_regular_file(source, error)) {
    desktop.Message(this, QStringLiteral("要转换的文件不存在，请重新选择!"),
                    TDesktop::Icon::Warning);
    BtnAdd->setFocus();
    return;
  }
  const QString target = desktop.SaveFile(this, QStringLiteral("另存为"));
  // An empty target means the save dialog was cancelled, and nothing is converted.
  if (target.isEmpty()) return;

  // The source is read whole before the target is replaced, so the target may be the source.
  const TConvertResult result = TFileConvert::ConvertFile(source, ToNativePath(target));
  if (result.failure) {
    ShowFileFailure(this, *result.failure);
  } else if (result.undecodable) {
    desktop.Message(this, QStringLiteral("文件编码有误，无法转换!"), TDesktop::Icon::Warning);
  } else {
    desktop.Message(this, QStringLiteral("转换成功!"), TDesktop::Icon::Warning);
  }
}

void TFrmConvert::BtnCancelClick() {
  reject();
}
