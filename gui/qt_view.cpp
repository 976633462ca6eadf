/*
 * Mirrors the platform's windows as Qt widgets and turns Qt input back into platform messages.
 * Changes reported by the queue, or by the forwarder for windows of other threads, are copied from
 * the model into the widgets by create() and sync(). User actions go to the model first, and the
 * widget then shows what the model holds. widgets_ and windows_ map handles to widgets and back,
 * and syncing_ marks the view's own updates so that the signals they raise aren't taken for the
 * user's. Messages are processed in drain() on the Qt thread, and nested frames run as nested
 * event loops.
 */
#include "gui/qt_view.h"

#include "gui/static_labels.h"
#include "gui/view_syncing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window_clipboard.h"
#include "platform/window_paint.h"
#include "platform/services/beep.h"
#include "platform/window.h"

namespace gui {
using namespace platform;

namespace {

// "~" marks a mnemonic in our texts, "&" in Qt's.
QString mnemonicText(const std::string& s) {
  // The order matters: "&" is doubled first, or the "&" made from "~" would be doubled too. "~Save
  // & exit" becomes "&Save && exit".
  QString t = QString::fromStdString(s);
  t.replace("&", "&&");
  t.replace("~", "&");
  return t;
}

// msg::Paint with a QPainter behind the platform's surface.
class QtSurface final : public PaintSurface {
 public:
  // top is the height of the menu bar. The caller has already moved the painter down by it, so
  // drawing starts at 0 and only bounds() has to subtract it.
  QtSurface(QWidget* w, QPainter& p, int top = 0) : w_(w), p_(p), top_(top) {}
  Rect bounds() const override { return Rect{0, 0, w_->width(), w_->height() - top_}; }
  FontMetrics font() const override {
    QFontMetrics fm(w_->font());
    return FontMetrics{static_cast<std::int16_t>(fm.height()), static_cast<std::int16_t>(fm.averageCharWidth()),
                       static_cast<std::int16_t>(fm.descent())};
  }
  void fillRect(const Rect& r, Color c) override { p_.fillRect(r.x, r.y, r.cx, r.cy, QColor(c.r, c.g, c.b)); }
  void drawText(int x, int top, std::string_view s, Color c) override {
    p_.setPen(QColor(c.r, c.g, c.b));
    // Qt places text by its baseline, the platform by its top edge. With top 10 and an ascent of
    // 12 the baseline is at 22.
    p_.drawText(x, top + QFontMetrics(w_->font()).ascent(), QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
  }

 private:
  QWidget* w_;
  QPainter& p_;
  int top_;
};

// Stands in for the real surface while a window draws on another thread. It only notes the calls,
// in order, and copies each text, since a string_view may not outlive its call.
class Recorder final : public PaintSurface {
 public:
  Recorder(Rect bounds, FontMetrics font) : bounds_(bounds), font_(font) {}
  Rect bounds() const override { return bounds_; }
  FontMetrics font() const override { return font_; }
  void fillRect(const Rect& r, Color c) override { ops.push_back(PaintOp{PaintOp::Fill, r, c, {}}); }
  void drawText(int x, int top, std::string_view s, Color c) override {
    ops.push_back(PaintOp{PaintOp::Text, Rect{x, top, 0, 0}, c, std::string(s)});
  }
  std::vector<PaintOp> ops;

 private:
  Rect bounds_;
  FontMetrics font_;
};

// A window of the program's own class: it draws itself in msg::Paint.
class PaintedWidget final : public QWidget {
 public:
  PaintedWidget(WindowHandle h, QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f), h_(h) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A frame's menu bar sits on its top edge: the window's own area starts below it.
    int top = 0;
    if (auto* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) top = bar->height();
    p.translate(0, top);
    QtSurface surface(this, p, top);
    if (isOwnWindow(h_)) {
      // The cast fixes the base type before the pointer becomes an untyped parameter, so the
      // receiver gets the same type from both kinds of surface.
      sendMessage(h_, msg::Paint, mpFromPtr(static_cast<PaintSurface*>(&surface)), 0);
      return;
    }
    // Another thread's window draws on its own thread; only this one may paint a widget.
    Recorder rec(surface.bounds(), surface.font());
    sendMessage(h_, msg::Paint, mpFromPtr(static_cast<PaintSurface*>(&rec)), 0);
    // Replayed in the order recorded, because later operations cover earlier ones.
    for (const PaintOp& op : rec.ops) {
      if (op.kind == PaintOp::Fill) surface.fillRect(op.rect, op.color);
      else surface.drawText(op.rect.x, op.rect.y, op.text, op.color);
    }
  }

 private:
  WindowHandle h_;
};

// The model counts text positions in UTF-8 bytes, Qt in UTF-16 units. In "éa" the Qt position 2 is
// byte 3, as "é" takes two bytes.
int utf8Length(const QString& s, int qtPos) { return static_cast<int>(s.left(qtPos).toUtf8().size()); }
// The way back: the first bytes are decoded and their UTF-16 length is the position. A count
// beyond the end gives the end of the text.
int qtPosition(const QString& s, int bytes) {
  QByteArray u = s.toUtf8();
  return QString::fromUtf8(u.left(bytes)).size();
}

}  // namespace

QtView::QtView(MessageQueue& queue) : queue_(queue) {
  // Single shot, because drain() sets it anew for the next platform timer after each round.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { drain(); });
  queue_.setView(this);
  queue_.setLoopDriver(this);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    setScreenSize(ScreenSize{screen->geometry().width(), screen->geometry().height()});
  QFontMetrics fm(QApplication::font());
  // Stored for the forwarder, which answers from other threads, where the widgets and their fonts
  // may not be used.
  lineHeight_ = static_cast<std::int16_t>(fm.height());
  charWidth_ = static_cast<std::int16_t>(fm.averageCharWidth());
  descender_ = static_cast<std::int16_t>(fm.descent());
  setForeignView(&forwarder_);
  // The desktop's clipboard and the platform's hold the same text.
  if (QClipboard* cb = QGuiApplication::clipboard()) {
    // Both directions compare before they write; otherwise one change would go back and forth
    // between the two clipboards.
    QObject::connect(cb, &QClipboard::dataChanged, this, [cb] {
      std::string t = cb->text().toStdString();
      if (t != clipboardText()) setClipboardText(t);
    });
    // The desktop's clipboard may be used only on the GUI thread, so the write is queued to it
    // with its own copy of the text.
    setClipboardHook([this](const std::string& t) {
      QMetaObject::invokeMethod(this, [t] {
        QClipboard* c = QGuiApplication::clipboard();
        if (c && c->text().toStdString() != t) c->setText(QString::fromStdString(t));
      }, Qt::QueuedConnection);
    });
  }
  // Beeps may come from any thread; the sound is made on this one.
  processBeeper().setHook([this](const Beep&) {
    QMetaObject::invokeMethod(this, [] { QApplication::beep(); }, Qt::QueuedConnection);
  });
}

// The hooks and the queue hold pointers to this object, so they are cleared before anything is
// torn down.
QtView::~QtView() {
  setForeignView(nullptr);
  setClipboardHook({});
  processBeeper().setHook({});
  if (waitPointers_ > 0) QGuiApplication::restoreOverrideCursor();
  queue_.setLoopDriver(nullptr);
  queue_.setView(nullptr);
  // Only top-level widgets are deleted here. Controls go with their Qt parents, and their
  // QPointers then read null, so the loop passes over them.
  for (auto& [h, w] : widgets_)
    if (w && w->isWindow()) delete w.data();
}

QWidget* QtView::widgetOf(WindowHandle window) const {
  auto it = widgets_.find(window);
  return it == widgets_.end() ? nullptr : it->second.data();
}

WindowHandle QtView::windowOf(const QWidget* widget) const {
  auto it = windows_.find(widget);
  return it == windows_.end() ? 0 : it->second;
}

// The exchange lets only the first of several wakes queue a drain(); the others rely on that one.
void QtView::wake() {
  if (!wakePending_.exchange(true)) QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
}

void QtView::drain() {
  // Cleared before the messages are processed, so that a wake during the processing queues another
  // round. Cleared afterwards, that wake would be lost and its message could wait indefinitely.
  wakePending_ = false;
  queue_.processPending();
  if (auto due = queue_.nextTimerDue()) {
    // The wait is cut to whole milliseconds and never negative: 2.7 ms becomes 2, an overdue timer
    // 0. Waking slightly early is harmless, as the next round computes the rest.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now()).count();
    timer_.start(static_cast<int>(std::max<long long>(ms, 0)));
  } else {
    timer_.stop();
  }
}

// Blocks until frameEnded() while Qt events go on being served. Each frame has its own loop on the
// stack, and loops_ keeps them innermost last, so they must end in reverse order of their start.
void QtView::runFrame(MessageQueue&) {
  QEventLoop loop;
  loops_.push_back(&loop);
  loop.exec();
  loops_.pop_back();
}

void QtView::frameEnded() {
  if (!loops_.empty()) loops_.back()->quit();
}

// Falls back step by step: the window's own widget, the widget of its frame, then the
// application's font.
std::optional<FontMetrics> QtView::fontMetrics(WindowHandle window) {
  QWidget* w = widgetOf(window);  // a control's own font (its parent's unless it has one)
  if (!w) w = widgetOf(frameOf(window));
  QFontMetrics fm(w ? w->font() : QApplication::font());
  return FontMetrics{static_cast<std::int16_t>(fm.height()), static_cast<std::int16_t>(fm.averageCharWidth()),
                     static_cast<std::int16_t>(fm.descent())};
}

// May be called on another thread, so the arguments are copied and handled later on the view's
// thread.
void QtView::Forwarder::windowChanged(WindowHandle window, Change what) {
  QMetaObject::invokeMethod(v_, [v = v_, window, what] { v->foreignChanged(window, what); }, Qt::QueuedConnection);
}

void QtView::Forwarder::focusChanged(WindowHandle losing, WindowHandle gaining) {
  QMetaObject::invokeMethod(v_, [v = v_, losing, gaining] { v->focusChanged(losing, gaining); }, Qt::QueuedConnection);
}

// Ignores the window and gives the application font's measures, taken when the view was built.
std::optional<FontMetrics> QtView::Forwarder::fontMetrics(WindowHandle) {
  return FontMetrics{v_->lineHeight_.load(), v_->charWidth_.load(), v_->descender_.load()};
}

// The call comes through the event queue, so the window may be gone by now. A late creation is
// dropped here, and later changes to a window without a widget end in windowChanged().
void QtView::foreignChanged(WindowHandle window, Change what) {
  if (what == Change::Created) {
    // Only dialogs (and what is inside them) of other threads are shown; their other windows
    // (a manager's hidden window) are not, so the view never waits on a busy thread for them.
    if (!isWindow(window)) return;
    if (parentOf(window) == kDesktop && className(window) != "#dialog") return;
  }
  windowChanged(window, what);
}

void QtView::windowChanged(WindowHandle window, Change what) {
  if (what == Change::Created) {
    create(window);
    return;
  }
  QWidget* w = widgetOf(window);
  if (!w) return;
  if (what == Change::Destroyed) {
    // The maps are cleared before the widget is hidden, so events from the hiding find no window
    // and send nothing to the model. deleteLater() is needed because this may run inside one of
    // the widget's own signals.
    widgets_.erase(window);
    windows_.erase(w);
    w->removeEventFilter(this);
    w->hide();
    w->deleteLater();
    return;
  }
  sync(window, what);
}

// Builds the widget and then fills it with the model's whole state. A child whose parent has no
// widget gets none either, and neither do the windows inside it.
void QtView::create(WindowHandle window) {
  std::string cls = className(window);
  WindowHandle parent = parentOf(window);
  QWidget* widget = nullptr;
  ControlKind kind;
  if (parent == kDesktop) {
    // No Qt parent even when it has an owner: disabling a modal dialog's owner would
    // disable the dialog with it. The owner's window only becomes its transient parent.
    QWidget* ownerWidget = widgetOf(frameOf(ownerOf(window)));
    // Another thread's window whose owner isn't shown borrows the active window as its owner.
    if (!ownerWidget && !isOwnWindow(window)) ownerWidget = QApplication::activeWindow();
    Qt::WindowFlags flags = ownerWidget ? Qt::Dialog : Qt::Window;
    widget = cls == "#dialog" ? new QWidget(nullptr, flags) : new PaintedWidget(window, nullptr, flags);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    if (ownerWidget) {
      // winId() makes Qt create the native window; before that windowHandle() is null and no
      // transient parent can be set.
      widget->winId();
      if (widget->windowHandle() && ownerWidget->windowHandle())
        widget->windowHandle()->setTransientParent(ownerWidget->windowHandle());
    }
  } else {
    QWidget* parentWidget = widgetOf(parent);
    if (!parentWidget) return;  // object windows have no view
    widget = controlKindOf(window, kind) ? makeControl(window, kind, parentWidget)
                                         : new PaintedWidget(window, parentWidget, Qt::Widget);
  }
  // The maps come first because sync() and fontMetrics() find the widget through them. The font
  // comes before the geometry, so that fontMetrics() answers with the window's real font.
  widgets_[window] = widget;
  windows_[widget] = window;
  widget->installEventFilter(this);
  syncFont(window);
  if (createHook_) createHook_(window, widget);
  Syncing s(syncing_);
  sync(window, Change::Text);
  sync(window, Change::Items);
  sync(window, Change::Selection);
  syncGeometry(window);
  if (widget->isWindow() && !menuOf(window).items.empty()) syncMenu(window);  // set in its creation
  // Style goes last because it shows the widget, which by then has its text, items, size and menu.
  sync(window, Change::Style);
}

// Makes the Qt widget for a control and connects its signals. The handlers check syncing_ and pass
// the action to the model by handle.
QWidget* QtView::makeControl(WindowHandle h, ControlKind kind, QWidget* parent) {
  switch (kind) {
    case ControlKind::Static:
    case ControlKind::Image:
      return makeStaticLabel(h, kind, parent);
    case ControlKind::GroupBox: return new QGroupBox(parent);
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      QAbstractButton* b = kind == ControlKind::PushButton ? static_cast<QAbstractButton*>(new QPushButton(parent))
                           : kind == ControlKind::CheckBox ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                                           : new QRadioButton(parent);
      if (auto* r = qobject_cast<QRadioButton*>(b)) r->setAutoExclusive(false);  // the model decides
      // Only cs::DefaultButton decides which button is the default one; see sync().
      if (auto* p = qobject_cast<QPushButton*>(b)) p->setAutoDefault(false);
      QObject::connect(b, &QAbstractButton::clicked, this, [this, h] {
        if (syncing_) return;
        // Qt has already toggled a check box or radio button by itself. The model decides what the
        // click means, and its state then overwrites Qt's. If the click destroyed the window,
        // sync() finds no widget and does nothing.
        deliverClick(h);
        Syncing s(syncing_);
        sync(h, Change::Selection);
      });
      return b;
    }
    case ControlKind::EntryField: {
      auto* e = new QLineEdit(parent);
      e->setFrame(true);
      auto userMovedCursor = [this, h, e] {
        if (syncing_) return;
        QString t = e->text();
        int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
        // The anchor is the end of the selection away from the cursor. With 1 to 3 selected and
        // the cursor at 1 it is 3; without a selection it equals the cursor. The message carries
        // the anchor in the low word and the cursor in the high word, both in bytes.
        int anchor = e->cursorPosition() == start ? end : start;
        sendMessage(h, msg::EntrySetSelection,
                    makeParam(static_cast<std::uint16_t>(utf8Length(t, anchor)),
                              static_cast<std::uint16_t>(utf8Length(t, e->cursorPosition()))));
      };
      QObject::connect(e, &QLineEdit::cursorPositionChanged, this, userMovedCursor);
      QObject::connect(e, &QLineEdit::selectionChanged, this, userMovedCursor);
      // The model edits, never the widget: no context menu or drops, and any edit the widget
      // still makes by itself (a middle-button paste, undo) is put back to the model's text.
      e->setContextMenuPolicy(Qt::NoContextMenu);
      e->setAcceptDrops(false);
      QObject::connect(e, &QLineEdit::textEdited, this, [this, h] {
        if (syncing_) return;
        Syncing s(syncing_);
        sync(h, Change::Text);
      });
      return e;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode((windowStyle(h) & cs::Extended) ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
      QObject::connect(l, &QListWidget::itemClicked, this, [this, h, l](QListWidgetItem* it) {
        if (!syncing_) userSelects(h, l->row(it), (windowStyle(h) & cs::Extended) != 0);
      });
      // A double click chooses the item, as Enter on it does (the first click may have
      // turned it off in a list of several choices).
      QObject::connect(l, &QListWidget::itemDoubleClicked, this, [this, h, l](QListWidgetItem* it) {
        if (syncing_) return;
        sendMessage(h, msg::ListSelectItem, static_cast<MParam>(l->row(it)), 1);
        {
          // The guard ends with this block, before the owner is told. Its handler may run for long
          // or open other windows, and their input would be ignored while syncing_ is set.
          Syncing s(syncing_);
          syncSelection(h);
        }
        if (const WindowHandle owner = ownerOf(h))
          sendMessage(owner, msg::Control, makeParam(windowId(h), notify::Enter), h);
      });
      watchScrolling(h, l);
      return l;
    }
    case ControlKind::DropDownList: {
      auto* c = new QComboBox(parent);
      c->setEditable(false);
      // activated comes only from the user's choice, not from setCurrentIndex(), and also when the
      // same row is chosen again.
      QObject::connect(c, &QComboBox::activated, this, [this, h](int row) {
        if (!syncing_) userSelects(h, row, false);
      });
      return c;
    }
    case ControlKind::Slider: {
      auto* s = new QSlider(Qt::Horizontal, parent);
      QObject::connect(s, &QSlider::valueChanged, this, [this, h](int v) {
        // The step through intptr_t keeps the sign, so -5 stays -5 when it is read back in
        // syncSelection().
        if (!syncing_) sendMessage(h, msg::SliderSetPosition, static_cast<MParam>(static_cast<std::intptr_t>(v)));
      });
      return s;
    }
    case ControlKind::SpinButton: {
      auto* s = new QSpinBox(parent);
      QObject::connect(s, &QSpinBox::valueChanged, this, [this, h](int v) {
        if (!syncing_) sendMessage(h, msg::SpinSetValue, static_cast<MParam>(static_cast<std::intptr_t>(v)));
      });
      return s;
    }
  }
  return new QWidget(parent);
}

// A user's choice in a list: the list takes the focus and the item is selected in the model,
// which then shows in the widget.
void QtView::userSelects(WindowHandle list, int row, bool toggle) {
  // Qt gives -1 when there is no row.
  if (row < 0) return;
  if (threadFocusOf(list) != list) setFocus(list);
  bool on = true;
  if (toggle) {
    // Walks the model's selected items, each search starting after the last one found. With 1 and
    // 3 selected, a click on 3 finds it and turns it off, while a click on 2 turns 2 on.
    for (MResult i = selectedItem(list); i != kListNone; i = selectedItem(list, i))
      if (i == static_cast<MResult>(row)) on = false;
  }
  sendMessage(list, msg::ListSelectItem, static_cast<MParam>(row), on ? 1 : 0);
  // The click has already changed the widget's own selection; it is replaced by what the model
  // accepted.
  Syncing s(syncing_);
  syncSelection(list);
}

// Copies one aspect of the model into the widget. A window without a widget is skipped, so callers
// needn't check.
void QtView::sync(WindowHandle h, Change what) {
  QWidget* w = widgetOf(h);
  if (!w) return;
  Syncing s(syncing_);
  switch (what) {
    case Change::Text: {
      std::string text = windowText(h);
      if (w->isWindow()) {
        QString title = QString::fromStdString(text);
        title.replace('\n', ' ');
        w->setWindowTitle(title);
      } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->property("orvPicture").toBool()) syncStaticLabel(h, l);  // a picture of the view's own stays
      } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // setText() moves the cursor to the end and drops the selection, so it is called only for
        // a different text, and the model's selection is set again afterwards.
        if (e->text() != QString::fromStdString(text)) e->setText(QString::fromStdString(text));
        syncSelection(h);
      } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(mnemonicText(text));
      } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(mnemonicText(text));
      }
      break;
    }
    case Change::Style: {
      std::uint32_t st = windowStyle(h);
      w->setEnabled(!(st & ws::Disabled));
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly((st & cs::ReadOnly) != 0);
      if (auto* p = qobject_cast<QPushButton*>(w)) p->setDefault((st & cs::DefaultButton) != 0);
      bool visible = (st & ws::Visible) != 0;
      if (w->isWindow()) {
        Qt::WindowModality modality = systemModalWindow() == h ? Qt::ApplicationModal : Qt::NonModal;
        if (w->windowModality() != modality) {
          bool shown = w->isVisible();
          if (shown) w->hide();  // Qt takes a new modality when the window shows
          w->setWindowModality(modality);
          if (shown) w->show();
        }
        if (!visible) {
          w->hide();
        } else if (st & ws::Minimized) {
          w->showMinimized();
        } else if (!w->isVisible() || w->isMinimized()) {
          const bool first = !w->isVisible();
          // Dialogs open centred on the screen (without a window manager nobody else places them).
          if (first && className(h) == "#dialog" && !w->property("orvPlaced").toBool()) {
            // The mark stays on the widget, so a dialog hidden and shown again keeps the place the
            // user gave it.
            w->setProperty("orvPlaced", true);
            if (QScreen* screen = QGuiApplication::primaryScreen())
              w->move(screen->geometry().center() - QPoint(w->width() / 2, w->height() / 2));
          }
          w->showNormal();
          // A menu bar laid out while its window was hidden does not show: lay it out again.
          if (first && !menuOf(h).items.empty()) syncMenu(h);
        }
      } else {
        w->setVisible(visible);
      }
      break;
    }
    case Change::Rect:
      syncGeometry(h);
      break;
    case Change::Items:
      syncItems(h);
      break;
    case Change::Selection:
      syncSelection(h);
      break;
    case Change::Menu:
      syncMenu(h);
      break;
    case Change::Font:
      syncFont(h);
      break;
    case Change::TopIndex:
      syncTopIndex(h);
      break;
    case Change::Paint:
      if (auto* l = qobject_cast<QLabel*>(w)) syncStaticLabel(h, l);  // an image control's new bitmap
      w->update();
      break;
    default:
      break;
  }
}

// Refills the whole list. Clearing it loses the selection and the scroll position, so both are
// taken from the model again at the end.
void QtView::syncItems(WindowHandle h) {
  QWidget* w = widgetOf(h);
  Syncing s(syncing_);
  QStringList texts;
  if (qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w)) {
    MResult n = itemCount(h);
    for (MResult i = 0; i < n; ++i) texts << QString::fromStdString(itemText(h, i));
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->clear();
    c->addItems(texts);
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->clear();
    l->addItems(texts);
  }
  syncSelection(h);
  syncTopIndex(h);  // a refilled list starts at its top again
}

void QtView::syncSelection(WindowHandle h) {
  QWidget* w = widgetOf(h);
  Syncing s(syncing_);
  auto asInt = [](MResult r) { return static_cast<int>(static_cast<std::intptr_t>(r)); };
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    MResult i = selectedItem(h);
    // Qt's -1 means no current item, as kListNone does in the model.
    c->setCurrentIndex(i == kListNone ? -1 : asInt(i));
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(false);
    for (MResult i = selectedItem(h); i != kListNone; i = selectedItem(h, i))
      if (auto* it = l->item(asInt(i))) it->setSelected(true);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Plain push buttons are left out: setCheckable() would make them stay down after a click.
    if (b->isCheckable() || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      b->setCheckable(true);
      b->setChecked(sendMessage(h, msg::ButtonQueryCheck) != 0);
    }
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    MResult sel = sendMessage(h, msg::EntryQuerySelection);
    // The model keeps the caret at one end; show its selection from the other end.
    QString t = e->text();
    // Both words are byte offsets and become Qt positions first. For a = 4 and b = 1 the call is
    // setSelection(4, -3), and the negative length puts the cursor at 1.
    int a = qtPosition(t, lowWord(sel)), b = qtPosition(t, highWord(sel));
    if (a == b) e->setCursorPosition(a);
    else e->setSelection(a, b - a);
  } else if (auto* sl = qobject_cast<QSlider*>(w)) {
    sl->setValue(asInt(sendMessage(h, msg::SliderQueryPosition)));
  } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
    // The range must be set before the value, because a spin box limits the value to its range:
    // with Qt's default of 0 to 99, 150 would become 99.
    sp->setRange(-1000000000, 1000000000);
    sp->setValue(asInt(sendMessage(h, msg::SpinQueryValue)));
  }
}

// The model's sizes leave out the menu bar, so its height is added to a top-level widget: 300 high
// with a bar of 25 gives 325. The bar's sizeHint() is used because it may not be laid out yet.
void QtView::syncGeometry(WindowHandle h) {
  QWidget* w = widgetOf(h);
  if (!w) return;
  Syncing s(syncing_);
  if (w->isWindow()) {
    Rect r = windowRect(h);
    int menu = 0;
    if (auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) menu = bar->sizeHint().height();
    if (className(h) == "#dialog") {  // other windows are sized in pixels
      FontMetrics f;
      windowFontMetrics(h, f);
      Rect px = dialogUnitsToPixels(f, r.x, r.y, r.cx, r.cy);
      // Only the size is taken from a dialog's template; its position comes from the centring in
      // sync() or from the user.
      w->resize(px.cx, px.cy + menu);
    } else {
      w->setGeometry(r.x, r.y, r.cx, r.cy + menu);
    }
    return;
  }
  // Controls in a dialog are placed in dialog units and must be converted; in other frames their
  // rectangles are already pixels.
  Rect px = className(frameOf(h)) == "#dialog" ? controlRectPixels(h) : windowRect(h);
  QWidget* top = w->window();
  int menu = 0;
  if (auto* bar = top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) menu = bar->sizeHint().height();
  // Only direct children of the top-level widget move down by the menu bar. Deeper ones move with
  // their parent and would otherwise be shifted twice.
  w->setGeometry(px.x, px.y + (w->parentWidget() == top ? menu : 0), px.cx, px.cy);
}

// Builds the menu bar anew from the model on every change, reusing the QMenuBar if the window has
// one.
void QtView::syncMenu(WindowHandle h) {
  QWidget* w = widgetOf(h);
  if (!w || !w->isWindow()) return;
  auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!bar) bar = new QMenuBar(w);
  bar->clear();
  // A std::function, since the lambda calls itself for submenus. It captures by reference and is
  // used only during this call.
  std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* m, const std::vector<MenuItem>& items) {
    for (const MenuItem& it : items) {
      if (it.separator) {
        m->addSeparator();
      } else if (!it.submenu.empty()) {
        fill(m->addMenu(mnemonicText(it.text)), it.submenu);
      } else {
        QAction* a = m->addAction(mnemonicText(it.text));
        a->setEnabled(!it.disabled);
        a->setCheckable(it.checked);
        a->setChecked(it.checked);
        // The id is copied because the action outlives this loop and its reference to the item.
        std::uint16_t id = it.id;
        QObject::connect(a, &QAction::triggered, this, [h, id] { chooseMenuItem(h, id); });
      }
    }
  };
  for (const MenuItem& top : menuOf(h).items) {
    if (!top.submenu.empty()) {
      fill(bar->addMenu(mnemonicText(top.text)), top.submenu);
    } else {
      QAction* a = bar->addAction(mnemonicText(top.text));
      std::uint16_t id = top.id;
      QObject::connect(a, &QAction::triggered, this, [h, id] { chooseMenuItem(h, id); });
    }
  }
  bar->setGeometry(0, 0, w->width(), bar->sizeHint().height());
  bar->show();
  // The bar's height may have changed, so the window and its children are placed again.
  syncGeometry(h);
  for (WindowHandle c : childrenOf(h)) syncGeometry(c);
}

// Moves Qt's focus after the model's. The guard keeps the resulting FocusIn event from being read
// as the user's own move.
void QtView::focusChanged(WindowHandle, WindowHandle gaining) {
  QWidget* w = widgetOf(gaining);
  if (!w) return;
  Syncing s(syncing_);
  if (w->window()->isVisible() && !w->window()->isActiveWindow()) w->window()->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
}

// Translates a Qt key into the platform's form. It returns false, with k unchanged, for keys that
// have no counterpart.
bool QtView::keyFromQt(const QKeyEvent& e, bool release, KeyInput& k) {
  std::uint16_t f = 0;
  Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) f |= key::Shift;
  if (m & Qt::ControlModifier) f |= key::Ctrl;
  if (m & Qt::AltModifier) f |= key::Alt;
  if (release) f |= key::KeyUp;
  // A key that also has a character carries both: Tab is vk::Tab with character 9 and both flags,
  // while Left has only the virtual key.
  auto virt = [&](std::uint16_t v, std::uint16_t ch = 0) {
    k = KeyInput{static_cast<std::uint16_t>(f | key::VirtualKey | (ch ? key::Char : 0)), ch, v};
    return true;
  };
  int q = e.key();
  switch (q) {
    case Qt::Key_Tab: return virt(vk::Tab, 9);
    case Qt::Key_Backtab: return virt(vk::Backtab);
    case Qt::Key_Return: return virt(vk::Newline, 13);
    case Qt::Key_Enter: return virt(vk::Enter, 13);
    case Qt::Key_Escape: return virt(vk::Esc, 27);
    case Qt::Key_Backspace: return virt(vk::Backspace, 8);
    case Qt::Key_Delete: return virt(vk::Delete);
    case Qt::Key_Insert: return virt(vk::Insert);
    case Qt::Key_Home: return virt(vk::Home);
    case Qt::Key_End: return virt(vk::End);
    case Qt::Key_Left: return virt(vk::Left);
    case Qt::Key_Right: return virt(vk::Right);
    case Qt::Key_Up: return virt(vk::Up);
    case Qt::Key_Down: return virt(vk::Down);
    case Qt::Key_PageUp: return virt(vk::PageUp);
    case Qt::Key_PageDown: return virt(vk::PageDown);
    case Qt::Key_Space: return virt(vk::Space, ' ');
    case Qt::Key_Pause: return virt(vk::Pause);
    case Qt::Key_SysReq: return virt(vk::SysRq);
    case Qt::Key_Print: return virt(vk::PrintScreen);
    // Modifiers alone send nothing; they travel as flags on the other keys.
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock:
      return false;
    default:
      break;
  }
  if (q >= Qt::Key_F1 && q <= Qt::Key_F24) return virt(vk::f(q - Qt::Key_F1 + 1));
  QString t = e.text();
  char16_t ch = 0;
  // With Ctrl held, Qt's text is often a control character, so the key code is used instead.
  // Ctrl+A has text 1 and code 65, which becomes 97, "a"; with Shift it stays "A".
  if (!t.isEmpty() && t[0].unicode() >= 0x20) ch = t[0].unicode();
  else if (q > 0x20 && q < 0x7F) ch = static_cast<char16_t>((m & Qt::ShiftModifier) || q < 'A' || q > 'Z' ? q : q + 32);
  if (!ch) return false;
  k = KeyInput{static_cast<std::uint16_t>(f | key::Char), static_cast<std::uint16_t>(ch), 0};
  return true;
}

// Sees a widget's events before the widget does. Returning true keeps an event from it, false lets
// Qt go on. Objects without a window in the maps are left alone.
bool QtView::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  WindowHandle h = w ? windowOf(w) : 0;
  if (!h) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(event);
      KeyInput k;
      // Even a key that can't be translated is swallowed, so the widget never acts on a key by
      // itself.
      if (!keyFromQt(*ke, event->type() == QEvent::KeyRelease, k)) return true;
      // The keyboard serves the focus window; a key aimed at another control means the user
      // went there first.
      // (A release follows its press wherever the focus went meanwhile.) Keys are taken on
      // the window's own thread, where its focus is.
      bool press = event->type() == QEvent::KeyPress;
      bool control = !w->isWindow() && (windowStyle(h) & ws::TabStop);
      // The lambda refers to locals of this function, so it relies on runOnWindowThread()
      // returning only when it has run.
      runOnWindowThread(h, [&]() -> MResult {
        if (press && control && focusWindow() != h) setFocus(h);
        // A key the desktop gives a window of ours (after a dialog it owned went away, say)
        // serves that window, wherever the model's focus was left.
        if (press && w->isWindow() && (!focusWindow() || frameOf(focusWindow()) != h)) setFocus(h);
        return deliverKey(k);
      });
      return true;  // the widget itself never edits: it shows the model
    }
    case QEvent::InputMethod: {
      // Composed text (dead keys, input methods) goes the keys' way, character by character,
      // so filters see it too; the widget only shows what the model then holds.
      const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
      if (!commit.isEmpty()) {
        bool control = !w->isWindow() && (windowStyle(h) & ws::TabStop);
        runOnWindowThread(h, [&]() -> MResult {
          if (control && focusWindow() != h) setFocus(h);
          for (char32_t c : commit.toUcs4()) {
            if (c < 0x20 || c > 0xFFFF) continue;  // keys carry one 16-bit character
            KeyInput k{key::Char, static_cast<std::uint16_t>(c), 0};
            deliverKey(k);
            // Each character gets a press and a release, as a typed key does.
            k.flags = static_cast<std::uint16_t>(k.flags | key::KeyUp);
            deliverKey(k);
          }
          return 0;
        });
      }
      event->accept();
      return true;
    }
    case QEvent::ShortcutOverride: {
      // Every key comes to us as a key press, except Alt with a letter that no accelerator
      // takes: that opens the menu bar's menu as the desktop does.
      auto* ke = static_cast<QKeyEvent*>(event);
      KeyInput k;
      if ((ke->modifiers() & Qt::AltModifier) && keyFromQt(*ke, false, k) && w->window()->findChild<QMenuBar*>()) {
        WindowHandle frame = windowOf(w->window());
        // False with the event not accepted leaves the key to Qt's own mnemonic handling.
        if (frame && !matchAccelerator(frame, k.flags, k.ch, k.vk)) return false;
      }
      // Accepting this event makes Qt deliver the key as a normal KeyPress instead of running a
      // shortcut.
      event->accept();
      return true;
    }
    case QEvent::FocusIn: {
      // Focus moves made by the view itself come with syncing_ set and must not change the model.
      if (syncing_) return false;
      auto reason = static_cast<QFocusEvent*>(event)->reason();
      WindowHandle modelFocus = threadFocusOf(h);
      if (reason == Qt::MouseFocusReason && modelFocus != h) {
        setFocus(h);
      } else if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && modelFocus != h) {
        // Qt moved the focus on its own (a widget hid): the model's focus stands.
        QPointer<QWidget> back = widgetOf(modelFocus);
        // Delayed until Qt has finished its own focus change, which would otherwise override this
        // one. The QPointer is checked again because the widget may be gone by then.
        if (back) QTimer::singleShot(0, this, [this, back] {
          if (back) {
            Syncing s(syncing_);
            back->setFocus(Qt::OtherFocusReason);
          }
        });
      }
      return false;
    }
    case QEvent::Show:
      // A list scrolls only once it is laid out at its real size.
      if (qobject_cast<QListWidget*>(w)) syncTopIndex(h);
      return false;
    case QEvent::Close:
      if (w->isWindow()) {
        // Qt must not close the window by itself. The request is posted to the program, which
        // decides, and the widget goes when the model reports the window destroyed.
        event->ignore();
        postSysCommand(h, sc::Close);
        return true;
      }
      return false;
    case QEvent::Move:
    case QEvent::Resize:
      // The user moved or sized a window of the program's own class: the model follows, so
      // the position the program saves is the one on the screen.
      if (w->isWindow() && !syncing_ && className(h) != "#dialog" && isOwnWindow(h)) {
        int menu = 0;
        if (auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
          menu = bar->sizeHint().height();
          bar->setGeometry(0, 0, w->width(), menu);
        }
        const QRect g = w->geometry();
        // The reverse of syncGeometry(): the menu bar's height is taken off, so a widget 325 high
        // with a bar of 25 gives 300 in the model.
        const Rect r{g.x(), g.y(), g.width(), std::max(0, g.height() - menu)};
        // Only the normal state is recorded, so the place of a minimized window doesn't overwrite
        // the normal one. An unchanged rectangle isn't sent again.
        if (windowState(h) == WindowState::Normal && r != windowRect(h)) setWindowRect(h, r);
      }
      return false;
    case QEvent::WindowStateChange:
      if (w->isWindow() && !syncing_) {
        bool minimized = w->isMinimized();
        // Compared first, because the change may only be the late echo of one the model made
        // itself.
        if (minimized != (windowState(h) == WindowState::Minimized))
          setWindowState(h, minimized ? WindowState::Minimized : WindowState::Normal);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace gui
