// Windows: a procedure, window words, a class, a parent and an owner, text and style.
// Every window belongs to the thread that created it (which must have a MessageQueue); calls
// on a window from another thread are carried out on the owner's thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"

namespace platform {

using WindowProc = MResult (*)(WindowHandle window, MsgId msg, MParam mp1, MParam mp2);

inline constexpr WindowHandle kDesktop = 1;     // parent of top-level windows
inline constexpr WindowHandle kObjectRoot = 2;  // parent of object windows: never shown

// Window styles (low 16 bits are the class's own).
namespace ws {
inline constexpr std::uint32_t Visible = 0x80000000;
inline constexpr std::uint32_t Disabled = 0x40000000;
inline constexpr std::uint32_t Minimized = 0x01000000;
inline constexpr std::uint32_t Maximized = 0x00800000;
inline constexpr std::uint32_t Group = 0x00010000;    // first control of a group
inline constexpr std::uint32_t TabStop = 0x00020000;  // Tab stops here
}  // namespace ws

struct Rect {
  int x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const Rect&) const = default;
};

struct WindowSpec {
  WindowHandle parent = kDesktop;  // kObjectRoot for an object window
  std::string className;
  std::string text;
  std::uint32_t style = 0;
  Rect rect;
  WindowHandle owner = 0;  // receives notifications; controls: their dialog
  std::uint16_t id = 0;
  void* createData = nullptr;    // mp1 of msg::Create
  void* createParams = nullptr;  // mp2 of msg::Create
};

// Classes are process-wide; registering a name again replaces its procedure.
bool registerClass(std::string_view name, WindowProc proc, std::uint32_t classStyle = 0,
                   int windowWords = 1);

// Creates the window on the calling thread: sends msg::Create; an answer of 1 refuses the
// window (0 returned). 0 also when the thread has no queue or the class is unknown.
WindowHandle createWindow(const WindowSpec& spec);
bool destroyWindow(WindowHandle window);  // the window and its children (msg::Destroy each)
bool isWindow(WindowHandle window);
bool isOwnWindow(WindowHandle window);  // it exists and the calling thread owns it

// Window words: pointer-sized; word 0 usually holds the instance record's address.
bool setWindowWord(WindowHandle window, int index, MParam value);
MParam windowWord(WindowHandle window, int index);
template <class T> bool setWindowPtr(WindowHandle w, int index, T* p) { return setWindowWord(w, index, mpFromPtr(p)); }
template <class T> T* windowPtr(WindowHandle w, int index) { return mpToPtr<T>(windowWord(w, index)); }

// Puts `proc` in front of the window's procedure; returns the previous one (the subclass
// passes everything it does not handle to it), or null when there is no such window.
WindowProc subclassWindow(WindowHandle window, WindowProc proc);
WindowProc windowProc(WindowHandle window);
MResult defaultWindowProc(WindowHandle window, MsgId msg, MParam mp1, MParam mp2);

// Text goes through the window's procedure (msg::SetWindowText / QueryWindowText).
bool setWindowText(WindowHandle window, std::string_view text);
std::string windowText(WindowHandle window);
std::size_t queryWindowText(WindowHandle window, char* buffer, std::size_t size);  // copies, terminates

bool showWindow(WindowHandle window, bool show);
bool enableWindow(WindowHandle window, bool enable);
bool isWindowVisible(WindowHandle window);  // it and every parent up to the desktop
bool isWindowEnabled(WindowHandle window);
std::uint32_t windowStyle(WindowHandle window);
bool setWindowStyleBits(WindowHandle window, std::uint32_t mask, std::uint32_t bits);

bool setWindowRect(WindowHandle window, const Rect& rect);
Rect windowRect(WindowHandle window);
enum class WindowState { Normal, Minimized, Maximized };
// Minimize, maximize or restore: msg::AdjustWindowPos first (mp1 -> WindowPos), then the change.
bool setWindowState(WindowHandle window, WindowState state);
WindowState windowState(WindowHandle window);
struct WindowPos {
  WindowState state;
  Rect rect;
};

WindowHandle parentOf(WindowHandle window);
WindowHandle ownerOf(WindowHandle window);
bool setParent(WindowHandle window, WindowHandle parent);
bool setOwner(WindowHandle window, WindowHandle owner);
bool isChild(WindowHandle window, WindowHandle ancestor);  // anywhere below it
std::uint16_t windowId(WindowHandle window);
WindowHandle windowFromId(WindowHandle parent, std::uint16_t id);
std::vector<WindowHandle> childrenOf(WindowHandle window);  // in creation (tab) order
std::string className(WindowHandle window);
// The top-level window that contains `window` (itself when it is one).
WindowHandle frameOf(WindowHandle window);

// Focus: one focus window per thread. The window losing it gets msg::SetFocus (mp1 the
// gaining window, mp2 0), then the frames involved get msg::FocusChange (mp1 losing, mp2
// gaining), then the gaining window gets msg::SetFocus (mp1 the losing window, mp2 1).
bool setFocus(WindowHandle window);  // 0 takes the focus away
WindowHandle focusWindow();          // the calling thread's
WindowHandle activeWindow();         // the calling thread's active frame
bool setActiveWindow(WindowHandle frame);

// The screen in pixels: the view sets it from the real screen; headless it is 1024 x 768
// unless a program or test sets another.
struct ScreenSize {
  int cx = 1024, cy = 768;
};
ScreenSize screenSize();
void setScreenSize(ScreenSize size);

}  // namespace platform
