// Controls: windows of the built-in classes, with default procedures that keep their state
// and notify their owner (the dialog) with msg::Control (mp1: id low, notify code high;
// mp2: the control's window). Push buttons post msg::Command (id, cmdsrc::PushButton).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/message.h"
#include "platform/window.h"

namespace platform {

enum class ControlKind {
  Static,        // text
  GroupBox,
  PushButton,
  CheckBox,
  RadioButton,
  EntryField,
  ListBox,
  DropDownList,  // a list shown one item at a time; chosen, never typed into
  Slider,
  SpinButton,
  Image,         // shows a bitmap (msg::ImageSetHandle, platform/bitmap.h)
};

std::string_view controlClassName(ControlKind kind);
bool controlKindOf(WindowHandle window, ControlKind& kind);  // false: not a control
// Registers the control and dialog classes (done by the first dialog that is loaded).
void registerControlClasses();

// Style bits (low 16 bits of the style) by kind.
namespace cs {
inline constexpr std::uint32_t DefaultButton = 0x0400;  // push button pressed by Enter
inline constexpr std::uint32_t AutoCheck = 0x0800;      // check/radio changes itself on a click
inline constexpr std::uint32_t ReadOnly = 0x0001;       // entry field
inline constexpr std::uint32_t Extended = 0x0002;       // list: several items selectable
inline constexpr std::uint32_t Center = 0x0100;         // static text alignment
inline constexpr std::uint32_t Right = 0x0200;
inline constexpr std::uint32_t Top = 0x1000;        // static text from the top, not centred
inline constexpr std::uint32_t WordBreak = 0x2000;  // static text wrapped at words; lines that do not fit are cut off
}  // namespace cs

// Notification codes (high word of mp1 of msg::Control).
namespace notify {
inline constexpr std::uint16_t Select = 1;     // list: the selection changed
inline constexpr std::uint16_t SetFocus = 2;   // gained the focus
inline constexpr std::uint16_t KillFocus = 3;  // lost the focus
inline constexpr std::uint16_t Change = 4;     // entry text, slider or spin value changed
inline constexpr std::uint16_t Enter = 5;      // list: Enter pressed or item double-clicked
inline constexpr std::uint16_t Clicked = 6;    // check and radio buttons
}  // namespace notify

// List item positions and answers (pass as mp1, compare results with these).
inline constexpr MParam kListEnd = static_cast<MParam>(-1);            // insert at the end
inline constexpr MParam kListSortAscending = static_cast<MParam>(-2);  // insert in order
inline constexpr MParam kListSortDescending = static_cast<MParam>(-3);
inline constexpr MParam kListFirst = static_cast<MParam>(-1);  // query selection from the start
inline constexpr MResult kListNone = static_cast<MResult>(-1); // no item / error
inline constexpr std::uint16_t kEntryDefaultLimit = 32;

// Control messages.
namespace msg {
inline constexpr MsgId ButtonClick = 0x0120;        // press the button
inline constexpr MsgId ButtonQueryCheck = 0x0124;   // 0, 1
inline constexpr MsgId ButtonSetCheck = 0x0125;     // mp1 0, 1
inline constexpr MsgId ButtonSetDefault = 0x0126;   // mp1 1: becomes the default button
inline constexpr MsgId EntrySetTextLimit = 0x0143;  // mp1 characters
inline constexpr MsgId EntryQueryTextLimit = 0x0144;
inline constexpr MsgId EntrySetSelection = 0x0145;  // mp1 start low, end high (end = caret)
inline constexpr MsgId EntryQuerySelection = 0x0146;
inline constexpr MsgId EntrySetReadOnly = 0x014B;   // mp1 0, 1
inline constexpr MsgId EntryQueryReadOnly = 0x014C;
inline constexpr MsgId ListQueryItemCount = 0x0160;
inline constexpr MsgId ListInsertItem = 0x0161;     // mp1 index | kListEnd | kListSort...; mp2 text; answer index
inline constexpr MsgId ListDeleteItem = 0x0162;     // mp1 index; answer items left
inline constexpr MsgId ListSelectItem = 0x0164;     // mp1 index (kListNone: all), mp2 1 select / 0 deselect
inline constexpr MsgId ListQuerySelection = 0x0165; // mp1 kListFirst or the index after which to look
inline constexpr MsgId ListSetItemText = 0x0166;    // mp1 index, mp2 text
inline constexpr MsgId ListQueryItemTextLength = 0x0167;
inline constexpr MsgId ListQueryItemText = 0x0168;  // mp1 index low, buffer size high; mp2 buffer
inline constexpr MsgId ListSetItemHandle = 0x0169;  // mp1 index, mp2 the handle
inline constexpr MsgId ListQueryItemHandle = 0x016A;
inline constexpr MsgId ListSearchString = 0x016B;   // mp1 0 exact / 1 prefix; mp2 text; answer index
inline constexpr MsgId ListSetTopIndex = 0x016C;    // mp1 the item to show at the top; answer 0: no such item
inline constexpr MsgId ListQueryTopIndex = 0x016D;  // answer the top item (0 when empty)
inline constexpr MsgId ListDeleteAll = 0x016E;
inline constexpr MsgId SliderSetRange = 0x0170;     // mp1 low, mp2 high (signed)
inline constexpr MsgId SliderSetPosition = 0x0171;
inline constexpr MsgId SliderQueryPosition = 0x0172;
inline constexpr MsgId SpinSetLimits = 0x0180;      // mp1 upper, mp2 lower (signed)
inline constexpr MsgId SpinSetValue = 0x0181;
inline constexpr MsgId SpinQueryValue = 0x0182;
}  // namespace msg

// Typed shortcuts for the messages above.
MResult insertItem(WindowHandle list, std::string_view text, MParam where = kListEnd);
MResult itemCount(WindowHandle list);
MResult selectedItem(WindowHandle list, MParam after = kListFirst);
std::string itemText(WindowHandle list, MParam index);

}  // namespace platform
