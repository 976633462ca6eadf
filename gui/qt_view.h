// The Qt 6 view of the platform's windows on the main thread: top-level frames and dialogs
// become widgets, their controls real widgets laid out from dialog units. The platform stays
// the model: keys go through the platform's input path (accelerators, then the focus
// window's subclass chain) before any widget sees them, and widgets show what the model holds.
// The view also drives the main thread's queue from Qt's event loop, woken by the queue.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/control.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"
#include "platform/window_view.h"

class QEventLoop;
class QKeyEvent;
class QListWidget;

namespace gui {

class QtView final : public QObject, public platform::WindowView, public platform::LoopDriver {
 public:
  // Attaches to `queue`, the calling (main) thread's queue; a QApplication must exist.
  explicit QtView(platform::MessageQueue& queue);
  ~QtView() override;

  QWidget* widgetOf(platform::WindowHandle window) const;
  // Called for each widget the view makes, before it first shows (fonts, window flags).
  using CreateHook = std::function<void(platform::WindowHandle, QWidget*)>;
  void setCreateHook(CreateHook hook) { createHook_ = std::move(hook); }
  platform::WindowHandle windowOf(const QWidget* widget) const;

  // platform::WindowView
  void windowChanged(platform::WindowHandle window, platform::Change what) override;
  void focusChanged(platform::WindowHandle losing, platform::WindowHandle gaining) override;
  std::optional<platform::FontMetrics> fontMetrics(platform::WindowHandle window) override;
  void pointerChanged(bool wait) override;

  // platform::LoopDriver
  void wake() override;
  void runFrame(platform::MessageQueue& queue) override;
  void frameEnded() override;

  // A Qt key event as the platform's key (exposed for tests).
  static bool keyFromQt(const QKeyEvent& e, bool release, platform::KeyInput& out);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void drain();
  void create(platform::WindowHandle window);
  QWidget* makeControl(platform::WindowHandle window, platform::ControlKind kind, QWidget* parent);
  void sync(platform::WindowHandle window, platform::Change what);
  void syncItems(platform::WindowHandle window);
  void syncSelection(platform::WindowHandle window);
  void syncGeometry(platform::WindowHandle window);
  void syncMenu(platform::WindowHandle window);
  // qt_view_presentation.cpp: fonts, a list's top item, the wait pointer.
  void syncFont(platform::WindowHandle window);
  void syncTopIndex(platform::WindowHandle list);
  void watchScrolling(platform::WindowHandle list, QListWidget* widget);
  void userSelects(platform::WindowHandle list, int row, bool toggle);

  // Windows of threads without a view of their own (message boxes of manager threads) are
  // shown here too: their changes arrive on those threads and are handed over to this one.
  class Forwarder final : public platform::WindowView {
   public:
    explicit Forwarder(QtView* v) : v_(v) {}
    void windowChanged(platform::WindowHandle window, platform::Change what) override;
    void focusChanged(platform::WindowHandle losing, platform::WindowHandle gaining) override;
    std::optional<platform::FontMetrics> fontMetrics(platform::WindowHandle) override;
    void pointerChanged(bool wait) override;

   private:
    QtView* v_;
  };
  void foreignChanged(platform::WindowHandle window, platform::Change what);

  platform::MessageQueue& queue_;
  Forwarder forwarder_{this};
  std::atomic<std::int16_t> lineHeight_{0}, charWidth_{0}, descender_{0};  // the application font
  std::unordered_map<platform::WindowHandle, QPointer<QWidget>> widgets_;
  std::unordered_map<const QWidget*, platform::WindowHandle> windows_;
  std::vector<QEventLoop*> loops_;
  std::atomic<bool> wakePending_{false};
  QTimer timer_;  // the queue's next timer
  int syncing_ = 0;  // model -> widget in progress: widget signals are not user input
  int waitPointers_ = 0;  // threads showing the wait pointer (Qt has one for the application)
  CreateHook createHook_;
};

}  // namespace gui
