// The main window: the hub from which every dialog opens. It holds no data of its own;
// closing it ends the program.
#pragma once

#include <QMainWindow>

class QAbstractButton;
class QAction;

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);

 private slots:
  void BtnCutClick();
  void N8Click();
  void BtnChapterClick();
  void BtnMergeClick();
  void BtnConvertClick();
  void BtnReplaceClick();
  void BtnAddClick();
  void BtnDevelopClick();
  void BtnContactClick();
  void MenuContactClick();
  void MenuHomePageClick();
  void TxtMethodClick();
  void BtnExitClick();
  void MenuExitClick();

 private:
  using Handler = void (TFrmMain::*)();
  // Binds a button and/or a menu item to the handler of their command.
  void Command(QAbstractButton* button, QAction* item, Handler handler);
};
