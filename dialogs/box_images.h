// The images of the message boxes: resources of the library, compiled in as pixel data.
#pragma once
#include <cstdint>

#include "platform/bitmap.h"

namespace orv::dialogs {

inline constexpr int kImageWidth = 48;
inline constexpr int kImageHeight = 64;

inline constexpr std::uint32_t kImageBlank = 1700;
inline constexpr std::uint32_t kImageWarning = 1701;
inline constexpr std::uint32_t kImageStop = 1702;
inline constexpr std::uint32_t kImageInfo = 1703;
inline constexpr std::uint32_t kImageQuestion = 1704;

// The library's image `id`, or null when it holds no such image.
const platform::Bitmap* boxImage(std::uint32_t id);

// The 16 colours the pictures use; index 7 is the light grey background.
platform::Color paletteColor(int index);

namespace art {
// One string of kImageWidth palette digits (0-9, A-F) per row, top row first.
extern const char* const kWarning[kImageHeight];
extern const char* const kStop[kImageHeight];
extern const char* const kInfo[kImageHeight];
extern const char* const kQuestion[kImageHeight];
}  // namespace art

}  // namespace orv::dialogs
