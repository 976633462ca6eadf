// "Program Configuration": the legislative environment (country and province or state,
// from the data file's "Countries" and "Prov<n>" packets) and the date preference, kept in
// the program's profile.
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "shell/app_context.h"

namespace shell {

namespace cfg {
inline constexpr std::uint16_t Template = 9201;
inline constexpr std::uint16_t LegislativeGroup = 701;
inline constexpr std::uint16_t CountryLabel = 726;
inline constexpr std::uint16_t Country = 733;
inline constexpr std::uint16_t ProvinceLabel = 727;
inline constexpr std::uint16_t Province = 734;
inline constexpr std::uint16_t DateGroup = 702;
inline constexpr std::uint16_t DayFirst = 721;
inline constexpr std::uint16_t MonthFirst = 722;
inline constexpr std::uint16_t SoundGroup = 703;
inline constexpr std::uint16_t SoundEnabled = 719;
inline constexpr std::uint16_t SoundSilent = 720;
inline constexpr std::uint16_t VolumeLabel = 724;
inline constexpr std::uint16_t Volume = 725;
inline constexpr std::uint16_t SoundTest = 732;
inline constexpr std::uint16_t Ok = 1;
inline constexpr std::uint16_t Cancel = 2;
inline constexpr std::uint16_t Help = 998;
}  // namespace cfg

platform::DialogTemplate configurationTemplate();
// The dialog's accelerators: F3 OK, Esc Cancel, F1 and Alt/Ctrl with ? or / Help.
platform::AcceleratorTable dialogAccelerators();
platform::MResult ConfigDialogProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
// Runs the dialog modally over `owner`: 1 after "OK", 2 after "Cancel".
platform::MResult runConfigurationDialog(AppContext& ctx, WindowHandle owner);

}  // namespace shell
