// Small helpers for building dialogs.
#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>

namespace qinghe {

// Gives a widget its object name, by which tests and style rules find it.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Sets the tab order of a dialog: each widget after the one before it.
inline void SetTabChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace qinghe
