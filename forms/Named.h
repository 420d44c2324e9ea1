// Gives a widget the component name it has in the program's forms, so that tests and
// style rules find it by name.
#pragma once

#include <QString>

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
