// The library's own module, found by its name as the boxes and entry dialogs look for it.
// Its resources here are the images; the dialog templates are code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"

namespace orv::dialogs {

using ResourceModule = const platform::Bitmap* (*)(std::uint32_t id);

// Null when no module named "pensiro" is loaded in the process.
ResourceModule findResourceModule();

// Copies at most `maxBytes` bytes of `src` (null: empty) into `dst` and terminates it, cut
// at the start of a UTF-8 character so that no character comes back broken.
void copyTextCut(char* dst, const char* src, std::size_t maxBytes);

}  // namespace orv::dialogs
