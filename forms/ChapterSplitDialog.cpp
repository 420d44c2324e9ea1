/*
 * Lets the user choose a heading rule, scan an opened novel for chapter headings, and write it as
 * one file per chapter. ListChapters runs FindChapters in the background with ChosenRule and fills
 * the list with numbered headings and chapter sizes; Split reruns the cut with the same rule into
 * a picked folder. The rule and the typed pattern are saved to QSettings on every change and
 * restored in the constructor. A custom pattern is judged against the encoding of the last scanned
 * novel, GBK until one is scanned, so encoding_ has to be updated before CheckPattern runs after a
 * scan.
 */
#include "ChapterSplitDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BackgroundJob.h"
#include "ChapterScan.h"
#include "ChapterSizes.h"
#include "ChapterSlice.h"
#include "CharacterCodes.h"
#include "CustomDevelopmentDialog.h"
#include "Desktop.h"
#include "HeadingPattern.h"
#include "LinkLabel.h"
#include "Messages.h"
#include "NativePath.h"
#include "OpenModal.h"
#include "WaitCursor.h"
#include "Widgets.h"

namespace qinghe {

QString chosenChapterNovel;

namespace {

const QString kCaption = QStringLiteral("章节分割");
const QString kRuleKey = QStringLiteral("chapter/rule");        // a preset's name, or "custom"
const QString kPatternKey = QStringLiteral("chapter/pattern");  // the pattern of "自定义…"
const QString kCustom = QStringLiteral("custom");
// The wait after the last keystroke before a typed pattern is tried on the novel.
constexpr int kTypingPauseMs = 400;
// The same colour as the pattern error's style sheet, #b03a00.
const QColor kVerySmallColor(0xB0, 0x3A, 0x00);

// The view need not end in a null, so its length is passed explicitly.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The count line above the list.
QString CountLine(TextEncoding encoding, std::size_t headings, std::uint64_t front) {
  QString line =
      QStringLiteral("%1 编码，找到 %2 个章节").arg(FromUtf8(DisplayName(encoding))).arg(headings);
  // The text in front of the first heading is mentioned only when there are headings and that text
  // is not empty.
  if (headings > 0 && front > 0) {
    line += QStringLiteral("；第一个章节前有 %1 文字").arg(FromUtf8(LabelChapterSize(front).text));
  }
  return line;
}

}  // namespace

ChapterSplitDialog::ChapterSplitDialog(QWidget* parent)
    : QDialog(parent),
      ruleBox_(Named(new QComboBox(this), "CmbRule")),
      patternEdit_(Named(new QLineEdit(this), "TxtPattern")),
      patternError_(Named(new QLabel(this), "LblPatternError")),
      countLine_(Named(new QLabel(this), "LblChapterCount")),
      chapterList_(Named(new QTreeWidget(this), "LvChapers")),
      openButton_(Named(new QPushButton(QStringLiteral("打开文件"), this), "BtnAddFile")) {
  setWindowTitle(kCaption);
  auto* develop = Named(new LinkLabel(QStringLiteral("需要定制"), this), "TxtDevelop");
  auto* split = Named(new QPushButton(QStringLiteral("开始分割"), this), "BtnCut");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消"), this), "BtnCancel");

  // The combo lists the presets in PresetRules order, so an index below their count is a preset's
  // index there, and the last entry is always "自定义…".
  for (const HeadingRule& rule : PresetRules()) ruleBox_->addItem(FromUtf8(rule.title));
  ruleBox_->addItem(QStringLiteral("自定义…"));
  patternEdit_->setPlaceholderText(QStringLiteral("按行匹配的正则表达式，如 ^第.{1,9}卷"));
  patternError_->setStyleSheet(QStringLiteral("color: #b03a00"));
  patternError_->setWordWrap(true);
  patternError_->hide();

  chapterList_->setHeaderLabels(
      {QStringLiteral("序号"), QStringLiteral("章节名称"), QStringLiteral("大小")});
  chapterList_->setColumnWidth(0, 60);
  chapterList_->setColumnWidth(1, 380);
  chapterList_->setRootIsDecorated(false);
  chapterList_->setUniformRowHeights(true);  // a long novel has tens of thousands of rows
  chapterList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  chapterList_->setSelectionMode(QAbstractItemView::SingleSelection);
  chapterList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  chapterList_->setMinimumSize(560, 360);

  auto* rule = new QHBoxLayout;
  rule->addWidget(Named(new QLabel(QStringLiteral("章节规则："), this), "LblRule"));
  rule->addWidget(ruleBox_);
  rule->addWidget(patternEdit_, 1);
  auto* note = new QHBoxLayout;
  note->setSpacing(0);
  note->addWidget(Named(new QLabel(QStringLiteral("说明：章节分割只适合章节名称比较规范的小说，如"
                                                  "\"第一章 爱恨情仇\"，特殊分割"),
                                   this),
                        "StaticText1"));
  note->addWidget(develop);
  note->addWidget(Named(new QLabel(QStringLiteral("。"), this), "StaticText2"));
  note->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {openButton_, split, cancel}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rule);
  layout->addWidget(patternError_);
  layout->addWidget(countLine_);
  layout->addWidget(chapterList_);
  layout->addLayout(note);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SetTabChain({ruleBox_, patternEdit_, chapterList_, openButton_, split, cancel});

  // The rule chosen last time.
  const QSettings settings;
  const QString chosen = settings.value(kRuleKey).toString();
  // A stored preset name is looked up among the presets; a name that none has, or no stored value,
  // falls back to index 0, the first preset.
  int index = chosen == kCustom ? ruleBox_->count() - 1 : 0;
  for (std::size_t i = 0; i < PresetRules().size(); ++i) {
    if (FromUtf8(PresetRules()[i].name) == chosen) index = static_cast<int>(i);
  }
  patternEdit_->setText(settings.value(kPatternKey).toString());
  pattern_ = patternEdit_->text().toStdString();
  // The signals are connected only below, so restoring the index and the pattern neither saves the
  // settings again nor scans anything.
  ruleBox_->setCurrentIndex(index);
  patternEdit_->setVisible(index == ruleBox_->count() - 1);
  // No novel is open yet, so the restored pattern is checked for GBK.
  CheckPattern();

  typingPause_.setSingleShot(true);
  typingPause_.setInterval(kTypingPauseMs);
  // A scan started by typing never reports a novel without headings.
  connect(&typingPause_, &QTimer::timeout, this, [this] { ListChapters(false); });
  connect(ruleBox_, &QComboBox::currentIndexChanged, this, &ChapterSplitDialog::ChangeRule);
  connect(patternEdit_, &QLineEdit::textEdited, this, &ChapterSplitDialog::EditPattern);
  connect(openButton_, &QPushButton::clicked, this, &ChapterSplitDialog::OpenNovel);
  connect(split, &QPushButton::clicked, this, &ChapterSplitDialog::Split);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(develop, &LinkLabel::clicked, this, &ChapterSplitDialog::OpenCustomDevelopment);
}

// An index past the presets, the custom entry, compiles the typed pattern for the novel's
// encoding, GBK when that encoding has no pattern encoding; a pattern that fails to compile gives
// no rule.
std::optional<HeadingRule> ChapterSplitDialog::ChosenRule() const {
  const int index = ruleBox_->currentIndex();
  if (index >= 0 && static_cast<std::size_t>(index) < PresetRules().size()) {
    return PresetRules()[static_cast<std::size_t>(index)];
  }
  const HeadingPattern pattern(pattern_,
                               PatternEncodingFor(encoding_).value_or(PatternEncoding::Gbk));
  if (!pattern.ok()) return std::nullopt;
  return CustomRule(pattern_);
}

// A preset is always usable, so this returns true for one whatever the field holds; the error line
// shows only for a custom pattern that fails and is not empty.
bool ChapterSplitDialog::CheckPattern() {
  const bool custom = ruleBox_->currentIndex() == ruleBox_->count() - 1;
  const HeadingPattern pattern(pattern_,
                               PatternEncodingFor(encoding_).value_or(PatternEncoding::Gbk));
  // An empty field says nothing yet: it is no rule, and the placeholder says what to type.
  const bool shown = custom && !pattern.ok() && !pattern_.empty();
  patternError_->setText(shown ? QString::fromStdString(pattern.error().Message()) : QString());
  patternError_->setVisible(shown);
  return !custom || pattern.ok();
}

void ChapterSplitDialog::RememberRule() const {
  QSettings settings;
  const int index = ruleBox_->currentIndex();
  const bool custom = index == ruleBox_->count() - 1;
  // The field's text is stored even when a preset is chosen, so a custom pattern survives
  // switching away and back.
  settings.setValue(kRuleKey, custom ? kCustom : FromUtf8(PresetRules()[index].name));
  settings.setValue(kPatternKey, patternEdit_->text());
}

void ChapterSplitDialog::ChangeRule() {
  patternEdit_->setVisible(ruleBox_->currentIndex() == ruleBox_->count() - 1);
  RememberRule();
  // A scan still pending from typing is dropped, since the new rule is scanned at once below.
  typingPause_.stop();
  CheckPattern();
  if (!listedNovel_.isEmpty()) ListChapters(false);
}

// textEdited fires only for the user's edits, not for setText, so restoring the field in the
// constructor does not come here.
void ChapterSplitDialog::EditPattern() {
  pattern_ = patternEdit_->text().toStdString();
  RememberRule();
  typingPause_.stop();
  // A valid pattern restarts the pause timer, so a novel is rescanned once, 400 ms after the last
  // keystroke.
  if (CheckPattern() && !listedNovel_.isEmpty()) {
    typingPause_.start();
  } else {
    chapterList_->clear();  // what is listed is no longer what the rule finds
    countLine_->clear();
  }
}

void ChapterSplitDialog::OpenNovel() {
  const QString path = Desktop::Current().OpenFile(this, QStringLiteral("选择需要分割的文件"));
  if (path.isEmpty()) return;
  chosenChapterNovel = path;
  // Both are set: the shared global for Split, and listedNovel_, which rule changes rescan.
  listedNovel_ = path;
  setWindowTitle(kCaption + QStringLiteral(" - ") + QFileInfo(path).fileName());
  ListChapters(true);
}

void ChapterSplitDialog::ListChapters(bool announceEmpty) {
  // Cleared first, so a missing rule, a stopped scan or a failure leaves the list and the count
  // line empty.
  chapterList_->clear();
  countLine_->clear();
  const std::optional<HeadingRule> rule = ChosenRule();
  if (!rule) return;  // the pattern says why it cannot be used
  ChapterList list;
  const bool finished =
      RunInBackground(this, QStringLiteral("正在查找章节…"), [&](const ProgressFn& progress) {
        list = FindChapters(ToNativePath(listedNovel_), *rule, progress);
      });
  // Taken before the check, so the pattern is judged against this novel's encoding; a pattern
  // valid for GBK may fail for another encoding and then lists nothing.
  encoding_ = list.encoding;
  // A pattern that this novel's encoding cannot take is shown beside it, not in a message.
  if (!finished || !CheckPattern()) return;
  if (!list.status.ok()) {
    ShowFailure(this, list.status);
    return;
  }
  // The sizes are worked out from the heading positions and the file size; chapters is indexed
  // like headings, and front is the text before the first heading.
  const ChapterSizes sizes = MeasureChapters(list.headings, list.size);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(list.headings.size()));
  for (std::size_t i = 0; i < list.headings.size(); ++i) {
    const ChapterSizeLabel size = LabelChapterSize(sizes.chapters[i]);
    // Numbers start at 1; the heading's bytes are converted from the novel's encoding to UTF-8.
    auto* row = new QTreeWidgetItem({QString::number(i + 1),
                                     FromUtf8(HeadingToUtf8(list.headings[i].text, list.encoding)),
                                     FromUtf8(size.text)});
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    if (size.verySmall) {  // most likely no real heading
      for (int column = 0; column < 3; ++column) {
        row->setForeground(column, kVerySmallColor);
        row->setToolTip(column, QStringLiteral("这一章不足 1 KB，可能不是真正的章节标题"));
      }
    }
    rows.append(row);
  }
  // All rows go in with one call rather than one insertion per row.
  chapterList_->addTopLevelItems(rows);
  countLine_->setText(CountLine(list.encoding, list.headings.size(), sizes.front));
  // Only opening a novel reports an empty result; rule changes and typing just show the empty
  // list.
  if (rows.isEmpty() && announceEmpty) {
    Desktop::Current().Message(this, QString::fromUtf8(messages::kNoChapters),
                               Desktop::Icon::Information);
  }
}

// Checks run in order: a novel chosen, a usable rule, headings listed, then a folder picked; the
// first to fail shows a message and stops.
void ChapterSplitDialog::Split() {
  Desktop& desktop = Desktop::Current();
  if (chosenChapterNovel.isEmpty()) {
    desktop.Message(this, QStringLiteral("请先选择要分割的小说文件！"), Desktop::Icon::Warning);
    openButton_->setFocus();
    return;
  }
  const std::optional<HeadingRule> rule = ChosenRule();
  if (!rule) {
    // An empty error line means the custom field is empty, so the user is asked to type a rule
    // instead.
    desktop.Message(this,
                    patternError_->text().isEmpty() ? QStringLiteral("请先输入章节规则！")
                                                    : patternError_->text(),
                    Desktop::Icon::Warning);
    patternEdit_->setFocus();
    return;
  }
  if (chapterList_->topLevelItemCount() == 0) {
    desktop.Message(this, QString::fromUtf8(messages::kNoChapters), Desktop::Icon::Warning);
    return;
  }
  const QString folder = PickOutputFolder(this);
  if (folder.isEmpty()) return;
  ChapterSplit split;
  {
    // The wait cursor covers the cut and the question after it, and is gone before a stop or
    // failure message appears.
    WaitCursor wait;
    RunInBackground(this, QStringLiteral("正在分割…"), [&](const ProgressFn& progress) {
      split = SplitIntoChapters(ToNativePath(chosenChapterNovel), ToNativePath(folder), *rule,
                                progress);
    });
    // The question is asked only after a cut that succeeded; answering yes opens the folder.
    if (split.status.ok() && desktop.Ask(this, QString::fromUtf8(messages::kChaptersDone) +
                                                   QStringLiteral("是否要加开目录"))) {
      OpenFolder(folder);
    }
  }
  // A stopped cut keeps the chapter files already written, and the message gives their count.
  if (split.status.stopped()) {
    desktop.Message(
        this,
        QString::fromUtf8(messages::kStopped) +
            QStringLiteral("已写出的 %1 个章节文件保留在输出目录中。").arg(split.filesWritten),
        Desktop::Icon::Information);
  } else if (!split.status.ok()) {
    ShowFailure(this, split.status);
  }
}

void ChapterSplitDialog::OpenCustomDevelopment() {
  OpenModal<CustomDevelopmentDialog>(this);
}

}  // namespace qinghe
