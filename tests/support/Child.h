// The widgets of a dialog as its tests reach them: by their object names, the names that
// accessibility tools see as well.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "FileListPanel.h"

// The child of parent named name; nullptr when there is none.
template <class Widget>
Widget* Child(const QObject* parent, const char* name) {
  return parent->findChild<Widget*>(QString::fromLatin1(name));
}
template <class Widget, class Parent>
Widget* Child(const std::unique_ptr<Parent>& parent, const char* name) {
  return Child<Widget>(parent.get(), name);
}

// The file list panel of a dialog.
inline qinghe::FileListPanel* Panel(const QObject* dialog) {
  return dialog->findChild<qinghe::FileListPanel*>();
}
template <class Parent>
qinghe::FileListPanel* Panel(const std::unique_ptr<Parent>& dialog) {
  return Panel(dialog.get());
}
