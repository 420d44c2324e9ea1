/*
 * Creates the size and count radio buttons with their edits, keeps the edit of the checked mode
 * enabled, and hands their state to a SplitRequest, to the settings and to the refusal focus
 * logic. Two handlers cooperate: toggled on the count button flips the enabled edits on any
 * change, including one made by restored settings, while clicked on either button also selects and
 * focuses the edit that is now enabled.
 */
#include "SplitOptionControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Settings.h"
#include "Widgets.h"

namespace qinghe {
namespace {

QLineEdit* OptionEdit(const char* name, const QString& text) {
  auto* edit = Named(new QLineEdit(text), name);
  // Only the length is limited here; Fill passes the text on unparsed.
  edit->setMaxLength(10);
  return edit;
}

}  // namespace

SplitOptionControls::SplitOptionControls()
    : bySizeButton_(Named(new QRadioButton(QStringLiteral("按大小分割")), "RBtnSplit2")),
      sizeEdit_(OptionEdit("TxtSize", QStringLiteral("500"))),
      byCountButton_(Named(new QRadioButton(QStringLiteral("按份数分割")), "RBtnSplit1")),
      countEdit_(OptionEdit("TxtCount", QStringLiteral("3"))) {
  bySizeButton_->setChecked(true);
  countEdit_->setEnabled(false);
  // Whoever checks a radio button, the user or the restored settings, enables its edit.
  QObject::connect(byCountButton_, &QRadioButton::toggled, countEdit_,
                   [count = countEdit_, size = sizeEdit_](bool byCount) {
                     count->setEnabled(byCount);
                     size->setEnabled(!byCount);
                   });
  // Both radio buttons share one handler.
  auto switchEdits = [byCount = byCountButton_, count = countEdit_, bySize = bySizeButton_,
                      size = sizeEdit_] {
    // Count is handled before size; e.g. clicking by size disables the count edit, then enables
    // the size edit, selects its text and gives it the focus.
    for (auto [radio, edit] : {std::pair{byCount, count}, std::pair{bySize, size}}) {
      edit->setEnabled(radio->isChecked());
      if (edit->isEnabled()) {
        edit->selectAll();
        edit->setFocus();
      }
    }
  };
  for (QRadioButton* radio : {byCountButton_, bySizeButton_}) {
    // Unlike toggled, clicked is not emitted by setChecked, so restoring settings does not move
    // the focus.
    QObject::connect(radio, &QRadioButton::clicked, radio, switchEdits);
  }
}

void SplitOptionControls::AddTo(QGridLayout* grid, int row, const char* sizeUnit) const {
  grid->addWidget(bySizeButton_, row, 0);
  grid->addWidget(sizeEdit_, row, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("KB  ( 1MB = 1024 KB )")), sizeUnit), row, 2);
  grid->addWidget(byCountButton_, row + 1, 0);
  grid->addWidget(countEdit_, row + 1, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("份")), "StaticText6"), row + 1, 2);
}

void SplitOptionControls::Fill(SplitRequest& request) const {
  // Both texts are copied whatever the mode.
  request.mode = byCountButton_->isChecked() ? SplitMode::ByCount : SplitMode::BySize;
  request.sizeText = sizeEdit_->text().toStdString();
  request.countText = countEdit_->text().toStdString();
}

void SplitOptionControls::KeepBetweenRuns(QDialog* dialog, const char* group) const {
  qinghe::KeepBetweenRuns(
      dialog, QString::fromLatin1(group),
      {{"byCount", byCountButton_}, {"size", sizeEdit_}, {"count", countEdit_}});
}

QLineEdit* SplitOptionControls::EditToCorrect(SplitRefusal refusal) const {
  switch (refusal) {
    case SplitRefusal::SizeNotNumber:
    case SplitRefusal::SizeOutOfRange: return sizeEdit_;
    case SplitRefusal::CountNotNumber:
    case SplitRefusal::CountOutOfRange: return countEdit_;
    // Refusals about the source file or the output folder have no option edit; the dialog chooses
    // their control.
    default: return nullptr;
  }
}

}  // namespace qinghe
