// What the view shows beside texts and choices: a window's font, a list's top item and the
// wait pointer.
#include <QGuiApplication>
#include <QListWidget>
#include <QScrollBar>

#include "gui/qt_view.h"
#include "gui/view_syncing.h"
#include "gui/window_fonts.h"
#include "platform/window_font.h"

namespace gui {
using namespace platform;

void QtView::syncFont(WindowHandle window) {
  QWidget* w = widgetOf(window);
  if (!w) return;
  const std::string name = windowFont(window);
  if (!name.empty()) {
    w->setFont(qtFont(name));
    w->setProperty("orvFont", true);
  } else if (w->property("orvFont").toBool()) {
    w->setFont(QFont());  // the parent's again; a face the view gave it itself stays
    w->setProperty("orvFont", false);
  }
}

void QtView::syncTopIndex(WindowHandle list) {
  auto* l = qobject_cast<QListWidget*>(widgetOf(list));
  if (!l || !l->isVisible()) return;  // a hidden list scrolls when it shows
  Syncing s(syncing_);
  const auto top = static_cast<int>(sendMessage(list, msg::ListQueryTopIndex));
  if (top == 0 && l->verticalScrollBar()->value() == 0) return;
  if (QListWidgetItem* it = l->item(top)) l->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

// The user's scrolling is the list's top item in the model too, so the program reads what
// the screen shows.
void QtView::watchScrolling(WindowHandle list, QListWidget* l) {
  l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, list, l] {
    if (syncing_ || !l->isVisible()) return;
    const QModelIndex top = l->indexAt(QPoint(1, 1));
    if (top.isValid()) sendMessage(list, msg::ListSetTopIndex, static_cast<MParam>(top.row()));
  });
}

void QtView::pointerChanged(bool wait) {
  if (wait) {
    if (waitPointers_++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waitPointers_ > 0 && --waitPointers_ == 0) {
    QGuiApplication::restoreOverrideCursor();
  }
}

void QtView::Forwarder::pointerChanged(bool wait) {
  QMetaObject::invokeMethod(v_, [v = v_, wait] { v->pointerChanged(wait); }, Qt::QueuedConnection);
}

}  // namespace gui
