/*
 * Turns the pictures' text art into bitmaps through a fixed palette. The first call of boxImage
 * builds the whole set, and later calls hand out pointers into that same static array, so callers
 * must not free them.
 */
#include "dialogs/box_images.h"

#include <array>

namespace orv::dialogs {
namespace {

constexpr std::array<platform::Color, 16> kPalette{{
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
    {128, 0, 0},     {128, 0, 128},   {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255},     {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
}};
constexpr int kBackground = 7;

int digitValue(char c) {
  // Lower-case letters are not digits here: 'A' gives 10, but 'a' gives the background, as does
  // any other character.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return kBackground;
}

platform::Bitmap fromArt(const char* const* rows) {
  platform::Bitmap b;
  b.width = kImageWidth;
  b.height = kImageHeight;
  b.pixels.reserve(static_cast<std::size_t>(kImageWidth) * kImageHeight);
  for (int y = 0; y < kImageHeight; ++y) {
    const char* row = rows ? rows[y] : nullptr;
    bool ended = row == nullptr;
    for (int x = 0; x < kImageWidth; ++x) {
      // Once set, the flag stays set for the row, so nothing past the terminator is read. A row of
      // 40 characters gets 8 background pixels at its right.
      if (!ended && row[x] == '\0') ended = true;
      b.pixels.push_back(kPalette[static_cast<std::size_t>(ended ? kBackground : digitValue(row[x]))]);
    }
  }
  return b;
}

}  // namespace

platform::Color paletteColor(int index) {
  // The mask keeps every index inside the palette: 16 wraps to 0 and -1 to 15.
  return kPalette[static_cast<std::size_t>(index & 15)];
}

const platform::Bitmap* boxImage(std::uint32_t id) {
  // Built once, on first use, from the pictures' text.
  static const std::array<platform::Bitmap, 5> images{
      fromArt(nullptr), fromArt(art::kWarning), fromArt(art::kStop), fromArt(art::kInfo),
      fromArt(art::kQuestion)};
  if (id < kImageBlank || id > kImageQuestion) return nullptr;
  // The array order must follow the ids: 1702 - 1700 = 2 picks the stop picture.
  return &images[id - kImageBlank];
}

}  // namespace orv::dialogs
