/*
 * Builds size-or-count split options that use the form names as member names: two radio buttons,
 * each with a ten-character edit, and one clicked handler shared by both that enables the checked
 * mode's edit and focuses it. AddTo, Fill and EditToCorrect lay the widgets out, copy their state
 * into a TSplitRequest and pick the edit to correct. There is no toggled handler and no settings
 * support, so only a click switches the edits.
 */
#include "SplitOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Named.h"

namespace {

QLineEdit* OptionEdit(const char* name, const QString& text) {
  auto* edit = Named(new QLineEdit(text), name);
  edit->setMaxLength(10);
  return edit;
}

}  // namespace

TSplitOptions::TSplitOptions()
    : RBtnSplit2(Named(new QRadioButton(QStringLiteral("按大小分割")), "RBtnSplit2")),
      TxtSize(OptionEdit("TxtSize", QStringLiteral("500"))),
      RBtnSplit1(Named(new QRadioButton(QStringLiteral("按份数分割")), "RBtnSplit1")),
      TxtCount(OptionEdit("TxtCount", QStringLiteral("3"))) {
  // Size mode is the default, so the count edit starts disabled to match.
  RBtnSplit2->setChecked(true);
  TxtCount->setEnabled(false);
  // Both radio buttons share one handler (RBtnSplit1Click in the split dialogs).
  auto switchEdits = [byCount = RBtnSplit1, count = TxtCount, bySize = RBtnSplit2, size = TxtSize] {
    // Count goes first, so whichever edit ends up enabled keeps the focus with its text selected.
    for (auto [radio, edit] : {std::pair{byCount, count}, std::pair{bySize, size}}) {
      edit->setEnabled(radio->isChecked());
      if (edit->isEnabled()) {
        edit->selectAll();
        edit->setFocus();
      }
    }
  };
  for (QRadioButton* radio : {RBtnSplit1, RBtnSplit2}) {
    // Setting a radio button from code emits no clicked, so the edits then keep their enabled
    // state.
    QObject::connect(radio, &QRadioButton::clicked, radio, switchEdits);
  }
}

void TSplitOptions::AddTo(QGridLayout* grid, int row, const char* sizeUnit) const {
  grid->addWidget(RBtnSplit2, row, 0);
  grid->addWidget(TxtSize, row, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("KB  ( 1MB = 1024 KB )")), sizeUnit), row, 2);
  grid->addWidget(RBtnSplit1, row + 1, 0);
  grid->addWidget(TxtCount, row + 1, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("份")), "StaticText6"), row + 1, 2);
}

void TSplitOptions::Fill(TSplitRequest& request) const {
  // Both texts are copied whatever the mode.
  request.mode = RBtnSplit1->isChecked() ? TSplitMode::ByCount : TSplitMode::BySize;
  request.sizeText = TxtSize->text().toStdString();
  request.countText = TxtCount->text().toStdString();
}

QLineEdit* TSplitOptions::EditToCorrect(TSplitRefusal refusal) const {
  switch (refusal) {
    case TSplitRefusal::SizeNotNumber:
    case TSplitRefusal::SizeOutOfRange: return TxtSize;
    case TSplitRefusal::CountNotNumber:
    case TSplitRefusal::CountOutOfRange: return TxtCount;
    // Refusals not about an option edit return nullptr.
    default: return nullptr;
  }
}
