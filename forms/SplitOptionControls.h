// The split options of the normal and the batch split: by part size in KB or by number of
// parts. Each radio button enables its own edit, which then takes the focus with its text
// selected; the other edit keeps its text while disabled.
#pragma once

#include "SplitPlan.h"

class QDialog;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace qinghe {

class SplitOptionControls {
 public:
  // Makes the widgets with their defaults; the layout they are added to owns them.
  SplitOptionControls();

  // Lays the options out in rows row and row + 1 of grid (columns 0 to 2); sizeUnit is the
  // object name of the size's unit label.
  void AddTo(QGridLayout* grid, int row, const char* sizeUnit) const;
  // The mode and both texts as the checks take them.
  void Fill(SplitRequest& request) const;
  // The edit to correct after refusal, or nullptr when the refusal is not about an option.
  QLineEdit* EditToCorrect(SplitRefusal refusal) const;
  // Restores the options last used in dialog's group of settings and keeps them when it
  // closes.
  void KeepBetweenRuns(QDialog* dialog, const char* group) const;

 private:
  QRadioButton* const bySizeButton_;  // selected
  QLineEdit* const sizeEdit_;         // "500"
  QRadioButton* const byCountButton_;
  QLineEdit* const countEdit_;  // "3", disabled
};

}  // namespace qinghe
