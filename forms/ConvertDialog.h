// The conversion dialog: the user names a UTF-8 or UTF-16 text (or a GBK one) and saves it
// as GBK text with CR LF line ends, in another file or in place.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qinghe {

class ConvertDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ConvertDialog(QWidget* parent = nullptr);

 private:
  void ChooseSourceFile();
  void SetSourceFile(const QString& path);
  void Convert();

  QLineEdit* const sourceEdit_;
  QPushButton* const chooseButton_;
};

}  // namespace qinghe
