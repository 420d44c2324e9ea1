// The contact dialog: the maker's numbers and addresses, and links to the home page and shop.
#pragma once

#include <QDialog>

namespace qinghe {

class ContactDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ContactDialog(QWidget* parent = nullptr);
};

}  // namespace qinghe
