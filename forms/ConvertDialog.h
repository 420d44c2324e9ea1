// The conversion dialog: the user names a text in any encoding a novel comes in, checks the
// encoding detected for it, and saves it as GBK or UTF-8 text with CR LF line ends, in
// another file or in place.
#pragma once

#include <QDialog>
#include <filesystem>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qinghe {

class ConvertDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ConvertDialog(QWidget* parent = nullptr);

 private:
  void ChooseSourceFile();
  void ShowDetectedEncoding();
  std::filesystem::path SourcePath() const;
  void Convert();

  QLineEdit* const sourceEdit_;
  QPushButton* const chooseButton_;
  QComboBox* const sourceEncodingBox_;
  QComboBox* const targetEncodingBox_;
  // The file whose detected encoding the source drop-down shows; the user's choice stays
  // until another file is named.
  std::filesystem::path detectedFor_;
};

}  // namespace qinghe
