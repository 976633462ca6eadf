// The help manager: a help instance per program (an object window on the thread that made
// it), its help library of numbered panels, the help table that maps windows and controls
// to panels, and the viewer that shows a panel. Without a viewer (headless) the instance
// keeps what it was asked to show, so tests can read it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/message.h"

namespace platform {

// Requests to a help instance (post or send; the viewer works on the instance's thread).
namespace hm {
inline constexpr MsgId DisplayHelp = 0x0220;      // mp1 panel number
inline constexpr MsgId HelpIndex = 0x0221;        // the index of every panel, by title
inline constexpr MsgId ExtHelp = 0x0222;          // the active window's extended panel
inline constexpr MsgId HelpForHelp = 0x0223;      // "Using Help"
inline constexpr MsgId KeysHelp = 0x0224;         // the panel the active window names (QueryKeysHelp)
inline constexpr MsgId SetActiveWindow = 0x0225;  // mp1 the active window, 0: none
inline constexpr MsgId SetCoverPage = 0x0226;     // mp1 Rect* of the viewer's window, pixels
inline constexpr MsgId ContextHelp = 0x0227;      // mp1 the focus window: the panel by the help table
// Sent by the instance to the active window for "Keys Help"; the answer is the panel.
inline constexpr MsgId QueryKeysHelp = 0x0228;
}  // namespace hm

// Panels that are the help manager's own, not the library's.
inline constexpr std::uint16_t kHelpIndexPanel = 0xFFFF;
inline constexpr std::uint16_t kUsingHelpPanel = 0xFFFE;

struct HelpPanel {
  std::uint16_t number = 0;
  std::string title;
  // Paragraphs; a paragraph that starts with "* " is a list item, "= " a sub-heading.
  std::vector<std::string> paragraphs;
  std::vector<std::uint16_t> seeAlso;  // related panels, shown as links
};

// A help file: panels by number. Text format (one panel after another):
//   :panel 2100 Title of the panel
//   paragraph lines, joined until a blank line
//   * list item (continued on the lines that follow)
//   = sub-heading (one line)
//   :see 2210 2220
// Lines starting with '#' are comments.
class HelpLibrary {
 public:
  static std::optional<HelpLibrary> parse(const std::string& text, std::string* error);
  static std::optional<HelpLibrary> load(const std::filesystem::path& path, std::string* error);

  const HelpPanel* panel(std::uint16_t number) const;  // the built-in ones too
  const std::vector<HelpPanel>& panels() const { return panels_; }  // by number
  HelpPanel indexPanel() const;  // every panel by title, as links

 private:
  std::vector<HelpPanel> panels_;
  HelpPanel usingHelp_;
};

// Help table: per window id its extended panel and the panels of its controls or items.
struct HelpSubtable {
  std::uint16_t windowId = 0;
  std::uint16_t extendedPanel = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> items;  // control or item id -> panel
};
using HelpTable = std::vector<HelpSubtable>;

// What shows panels: the Qt viewer window, or nothing (headless).
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // On the help instance's thread. `panel` stays valid while the instance exists.
  virtual void show(WindowHandle instance, const std::string& windowTitle, const HelpPanel& panel,
                    const HelpLibrary& library) = 0;
  virtual void setCoverPage(WindowHandle instance, int x, int y, int cx, int cy) = 0;
  virtual void closed(WindowHandle instance) = 0;  // the instance is being destroyed
};
// Process-wide; null removes it. Set it before creating instances on the view's thread.
void setHelpViewer(HelpViewer* viewer);

struct HelpInit {
  std::filesystem::path library;
  std::string windowTitle;
  HelpTable table;
};

// WinCreateHelpInstance: 0 with the reason in *error when the library cannot be read.
WindowHandle createHelpInstance(const HelpInit& init, std::string* error);
bool destroyHelpInstance(WindowHandle instance);
// Associates the instance with a frame (0 removes the association) and asks back.
bool associateHelpInstance(WindowHandle instance, WindowHandle frame);
WindowHandle helpInstanceOf(WindowHandle window);  // by the window's frame, then its owners

// The panel the help table gives for the focus window: its control's (or the nearest
// parent's) item in the subtable of its frame, else that frame's extended panel; 0: none.
std::uint16_t contextPanel(const HelpTable& table, WindowHandle focus);

// What the instance showed last (0: nothing yet), and how many panels it has shown.
std::uint16_t lastHelpPanel(WindowHandle instance);
std::size_t helpPanelsShown(WindowHandle instance);
WindowHandle helpActiveWindow(WindowHandle instance);

// The help hook: help asked for in a mode and topic (a box's help button, mode kHelpModeWindow
// with the panel as topic). True when the hook handled it.
inline constexpr int kHelpModeWindow = -2;
using HelpHook = std::function<bool(int mode, int topic)>;
void setHelpHook(HelpHook hook);  // empty releases it
bool requestHelp(int mode, int topic);

}  // namespace platform
