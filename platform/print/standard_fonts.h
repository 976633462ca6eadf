// The printer's public fonts: the 14 standard PDF fonts, with the metrics libharu carries
// for them (Adobe's AFM data), so widths and line heights are the same on every machine.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace platform::print {

// Selection and definition flags of a font, as the listings test them.
namespace fsel {
inline constexpr std::uint16_t Italic = 0x0001;
inline constexpr std::uint16_t Underscore = 0x0002;
inline constexpr std::uint16_t Strikeout = 0x0010;
inline constexpr std::uint16_t Bold = 0x0020;  // asked for in a logical font
}  // namespace fsel
namespace fdefn {
inline constexpr std::uint16_t Outline = 0x0001;
}

// A font's metrics. In the public font list the values are in 1/1000 em (a character box
// of 1000); for the selected font they are in twips for its character box.
struct FontMetrics {
  char szFamilyname[32] = "";
  char szFacename[32] = "";
  std::int32_t lMatch = 0;
  std::uint16_t usWeightClass = 5;   // 5 normal, 7 bold
  std::uint16_t fsSelection = 0;
  std::uint16_t fsDefn = fdefn::Outline;
  std::int16_t sXDeviceRes = 1000;
  std::int16_t sYDeviceRes = 1000;
  std::int16_t sMinimumPointSize = 10;    // tenths of a point
  std::int16_t sMaximumPointSize = 7200;
  std::int32_t lEmHeight = 0;
  std::int32_t lEmInc = 0;
  std::int32_t lMaxAscender = 0;
  std::int32_t lMaxDescender = 0;    // positive: below the baseline
  std::int32_t lMaxBaselineExt = 0;  // the line height: ascender + descender of the bounding box
  std::int32_t lXHeight = 0;
  std::int32_t lAveCharWidth = 0;    // see StandardFont::averageWidth
  std::int32_t lMaxCharInc = 0;
};

struct StandardFont {
  const char* face;     // the PDF base font name
  const char* family;
  bool bold;
  bool italic;
  bool symbolic;        // Symbol, ZapfDingbats: their own encoding instead of WinAnsi
  std::array<std::int16_t, 256> widths{};  // per byte of the font's encoding, 1/1000 em
  int ascent = 0, descent = 0, xHeight = 0, capHeight = 0;
  int bboxLeft = 0, bboxBottom = 0, bboxRight = 0, bboxTop = 0;
  // The mean width of the 26 lower-case letters (symbolic fonts: of the non-empty glyphs
  // of bytes 32-126), rounded: one rule, written down once.
  int averageWidth = 0;
  int maxWidth = 0;
};

inline constexpr int kStandardFontCount = 14;
const std::array<StandardFont, kStandardFontCount>& standardFonts();
// By face name ("Times-Roman"); null when it is not one of the 14.
const StandardFont* findStandardFont(std::string_view face);
// The bold (or normal) face of the same family and slant; the font itself when none.
const StandardFont& withWeight(const StandardFont& font, bool bold);

// The public font list entry (1/1000 em) with match number `match`.
FontMetrics publicMetrics(const StandardFont& font, std::int32_t match);
// Metrics of the font with a character box of `size` twips.
FontMetrics scaledMetrics(const StandardFont& font, int size);

// Width of bytes in the font's encoding, in 1/1000 em; and in twips at `size`.
long textUnits(const StandardFont& font, std::string_view encoded);
int textTwips(const StandardFont& font, std::string_view encoded, int size);

}  // namespace platform::print
