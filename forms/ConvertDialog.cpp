/*
 * Lets the user pick a text file, shows the encoding detected for it in a drop-down that the user
 * may change, and converts it to GBK or UTF-8 into a file chosen in a save picker. Both drop-downs
 * carry their enum values as item data, which Convert casts back into ConversionSettings. Typing
 * or picking a path reaches ShowDetectedEncoding through textChanged, and detectedFor_ keeps a
 * repeated detection from overriding the user's later choice for the same file. The conversion
 * runs through RunInBackground, and its Status decides which message follows.
 */
#include "ConvertDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <string>
#include <system_error>

#include "BackgroundJob.h"
#include "Conversion.h"
#include "Desktop.h"
#include "Messages.h"
#include "NativePath.h"
#include "TextUtil.h"
#include "Widgets.h"

namespace qinghe {
namespace {

// The explicit length is passed because a string_view need not end in a null character.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The encodings a source may be read in, each item holding its TextEncoding.
QComboBox* SourceEncodingBox() {
  auto* box = Named(new QComboBox, "CmbSourceEncoding");
  for (const TextEncoding encoding : kTextEncodings) {
    // The item data is the enum's int value, so findData and currentData can map between items and
    // encodings.
    box->addItem(Text(DisplayName(encoding)), static_cast<int>(encoding));
  }
  return box;
}

// GBK (the default) or UTF-8, each item holding its ConversionTarget.
QComboBox* TargetEncodingBox() {
  auto* box = Named(new QComboBox, "CmbTargetEncoding");
  box->addItem(QStringLiteral("GBK"), static_cast<int>(ConversionTarget::Gbk));
  box->addItem(QStringLiteral("UTF-8"), static_cast<int>(ConversionTarget::Utf8));
  return box;
}

}  // namespace

ConvertDialog::ConvertDialog(QWidget* parent)
    : QDialog(parent),
      sourceEdit_(Named(new QLineEdit, "TxtFile")),
      chooseButton_(Named(new QPushButton(QStringLiteral("选择文件")), "BtnAdd")),
      sourceEncodingBox_(SourceEncodingBox()),
      targetEncodingBox_(TargetEncodingBox()) {
  setWindowTitle(QStringLiteral("文件编码转换"));
  auto* convert = Named(new QPushButton(QStringLiteral("开始转换")), "BtnConvert");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BtnCancel");

  auto* file = new QGridLayout;
  file->addWidget(Named(new QLabel(QStringLiteral("需要转换编码的文件:")), "StaticText1"), 0, 0, 1,
                  2);
  sourceEdit_->setMinimumWidth(360);
  file->addWidget(sourceEdit_, 1, 0);
  file->addWidget(chooseButton_, 1, 1);

  auto* encodings = new QHBoxLayout;
  auto* sourceLabel = Named(new QLabel(QStringLiteral("原文件编码:")), "LblSourceEncoding");
  auto* targetLabel = Named(new QLabel(QStringLiteral("转换为:")), "LblTargetEncoding");
  sourceLabel->setBuddy(sourceEncodingBox_);
  targetLabel->setBuddy(targetEncodingBox_);
  encodings->addWidget(sourceLabel);
  encodings->addWidget(sourceEncodingBox_);
  encodings->addSpacing(16);
  encodings->addWidget(targetLabel);
  encodings->addWidget(targetEncodingBox_);
  encodings->addStretch();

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
  layout->addLayout(encodings);
  layout->addLayout(buttons);
  layout->addWidget(help);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog frame

  // With auto-default off, a focused button does not become the dialog's default, so Enter does
  // not press it.
  for (QPushButton* button : {chooseButton_, convert, cancel}) button->setAutoDefault(false);
  SetTabChain(
      {chooseButton_, convert, cancel, sourceEdit_, sourceEncodingBox_, targetEncodingBox_});
  chooseButton_->setFocus();

  connect(chooseButton_, &QPushButton::clicked, this, &ConvertDialog::ChooseSourceFile);
  connect(sourceEdit_, &QLineEdit::textChanged, this, &ConvertDialog::ShowDetectedEncoding);
  connect(convert, &QPushButton::clicked, this, &ConvertDialog::Convert);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Centring uses rect(), so adjustSize must settle the size first. Without a primary screen, the
  // dialog stays where Qt places it.
  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void ConvertDialog::ChooseSourceFile() {
  const QString path =
      Desktop::Current().OpenFile(this, QStringLiteral("选择需要编码转换的Txt文件"));
  // An empty path means the picker was cancelled, and the field keeps what it had.
  if (path.isEmpty()) return;
  sourceEdit_->clear();
  sourceEdit_->setText(path);
}

std::filesystem::path ConvertDialog::SourcePath() const {
  const std::string typed = ToNativePath(sourceEdit_->text()).string();
  return std::filesystem::path(std::string(Trim(typed)));
}

// Runs whenever the field changes; reads a file only once the field names one, and only
// once per file, so that a choice the user made for it stays.
void ConvertDialog::ShowDetectedEncoding() {
  const std::filesystem::path source = SourcePath();
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into a false result instead of an
  // exception, so half-typed paths are simply ignored.
  if (source == detectedFor_ || !std::filesystem::is_regular_file(source, error)) return;
  const SourceEncoding found = DetectSourceEncoding(source);
  // A failed detection leaves detectedFor_ unchanged, so a later change of the field tries the
  // same file again.
  if (!found.status.ok()) return;
  detectedFor_ = source;
  // If the detected encoding has no item, findData gives -1 and the drop-down shows no selection.
  sourceEncodingBox_->setCurrentIndex(
      sourceEncodingBox_->findData(static_cast<int>(found.detected.encoding)));
}

void ConvertDialog::Convert() {
  Desktop& desktop = Desktop::Current();
  const std::filesystem::path source = SourcePath();
  // The source is checked before the save picker opens, so the user is never asked for a target
  // for a source the check refuses.
  if (Status checked = CheckConversionSource(source); !checked.ok()) {
    desktop.Message(this, QString::fromStdString(checked.Message()), Desktop::Icon::Warning);
    chooseButton_->setFocus();
    return;
  }
  const QString target = desktop.SaveFile(this, QStringLiteral("另存为"));
  if (target.isEmpty()) return;

  const ConversionSettings settings{
      static_cast<TextEncoding>(sourceEncodingBox_->currentData().toInt()),
      static_cast<ConversionTarget>(targetEncodingBox_->currentData().toInt())};
  const std::filesystem::path targetPath = ToNativePath(target);
  Conversion conversion;
  // The source is read to its end before the target is replaced, so the target may be the
  // source; a stopped conversion leaves the target as it was.
  RunInBackground(this, QStringLiteral("正在转换…"), [&](const ProgressFn& progress) {
    // The lambda writes the local conversion by reference. Reading its status below relies on
    // RunInBackground not returning before the job has ended.
    conversion = ConvertFile(source, targetPath, settings, progress);
  });
  const Status& status = conversion.status;
  // A stopped conversion gets its own information message rather than the failure warning.
  if (status.stopped()) {
    desktop.Message(this, QString::fromUtf8(messages::kStopped), Desktop::Icon::Information);
  } else if (!status.ok()) {
    ShowFailure(this, status);
  } else {
    desktop.Message(this, QString::fromStdString(conversion.DoneMessage()), Desktop::Icon::Warning);
  }
}

}  // namespace qinghe
