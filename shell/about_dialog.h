// The About dialog: the program's title in its large face, its picture and "OK".
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "shell/app_context.h"

namespace shell {

namespace about {
inline constexpr std::uint16_t Template = 8001;
inline constexpr std::uint16_t Title = 10;
inline constexpr std::uint16_t Picture = 4;
inline constexpr std::uint16_t Version = 5;
inline constexpr std::uint16_t Ok = 1;
inline constexpr std::uint16_t Help = 998;
inline constexpr std::uint16_t PictureResource = 22;
}  // namespace about

platform::DialogTemplate aboutTemplate();
platform::MResult AboutDialogProc(WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
platform::MResult runAboutDialog(AppContext& ctx, WindowHandle owner);

}  // namespace shell
