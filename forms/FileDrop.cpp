#include "FileDrop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace qinghe {
namespace {

// The local paths among the dropped addresses; empty when none is a local file.
QStringList LocalPaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  return paths;
}

// The action the drop is taken with: a copy when offered, else a link; never a move.
Qt::DropAction ActionFor(const QDropEvent& event) {
  if (event.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (event.possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

}  // namespace

QStringList DroppedFiles(const QMimeData* data, DropTarget target) {
  QStringList files;
  const QStringList paths = LocalPaths(data);
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (info.isFile()) {
      files.append(info.absoluteFilePath());
    } else if (info.isDir() && target == DropTarget::FileList) {
      const QDir folder(info.absoluteFilePath());
      for (const QString& name :
           folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        files.append(folder.filePath(name));
      }
    }
  }
  if (target == DropTarget::OneFile && (paths.size() != 1 || files.size() != 1)) return {};
  return files;
}

FileDrop::FileDrop(QWidget* widget, DropTarget target, Take take)
    : QObject(widget), target_(target), take_(std::move(take)) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
  // A child that takes drops itself (a line edit takes text) would otherwise get the files
  // as text.
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }
}

void FileDrop::Deliver(const QStringList& files) {
  if (files.isEmpty()) return;
  QTimer::singleShot(0, this, [this, files] { take_(files); });
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  // Anything but local files (a text, a web address) is the widget's own business.
  if (LocalPaths(drop->mimeData()).isEmpty()) return false;
  // The files are looked for when the drag enters and when it is dropped, not at every move.
  QStringList files;
  if (type != QEvent::DragMove) files = DroppedFiles(drop->mimeData(), target_);
  const bool takes = type == QEvent::DragMove ? taking_ : !files.isEmpty();
  if (type == QEvent::DragEnter) taking_ = takes;
  const Qt::DropAction action = ActionFor(*drop);
  if (!takes || action == Qt::IgnoreAction) {
    drop->ignore();
    return true;
  }
  drop->setDropAction(action);
  drop->accept();
  if (type == QEvent::Drop) Deliver(files);
  return true;
}

void AcceptFileDrops(QWidget* widget, DropTarget target, FileDrop::Take take) {
  new FileDrop(widget, target, std::move(take));
}

FileDrop* DropTargetOf(QWidget* widget) {
  return widget->findChild<FileDrop*>();
}

}  // namespace qinghe
