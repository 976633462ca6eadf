// Metrics read once from libharu's built-in tables of the 14 fonts.
#include "platform/print/standard_fonts.h"

#include <hpdf.h>

#include <cstring>

namespace platform::print {

namespace {

// One row of the fixed facts load() cannot ask the library for: the name to look a font up by, its
// family, and the flags that drive matching and encoding.
struct Face {
  const char* face;
  const char* family;
  bool bold, italic, symbolic;
};

// The row order becomes the order of standardFonts().
constexpr Face kFaces[kStandardFontCount] = {
    {"Times-Roman", "Times", false, false, false},        {"Times-Bold", "Times", true, false, false},
    {"Times-Italic", "Times", false, true, false},        {"Times-BoldItalic", "Times", true, true, false},
    {"Helvetica", "Helvetica", false, false, false},      {"Helvetica-Bold", "Helvetica", true, false, false},
    {"Helvetica-Oblique", "Helvetica", false, true, false}, {"Helvetica-BoldOblique", "Helvetica", true, true, false},
    {"Courier", "Courier", false, false, false},          {"Courier-Bold", "Courier", true, false, false},
    {"Courier-Oblique", "Courier", false, true, false},   {"Courier-BoldOblique", "Courier", true, true, false},
    {"Symbol", "Symbol", false, false, true},             {"ZapfDingbats", "ZapfDingbats", false, false, true},
};

// With a handler that does nothing, a failed library call simply returns, and load() tests for
// null handles instead.
void ignoreErrors(HPDF_STATUS, HPDF_STATUS, void*) {}

// A font that cannot be had keeps its names and flags with zero metrics, so the array has its full
// length either way.
std::array<StandardFont, kStandardFontCount> load() {
  std::array<StandardFont, kStandardFontCount> fonts{};
  HPDF_Doc doc = HPDF_New(ignoreErrors, nullptr);
  for (int i = 0; i < kStandardFontCount; ++i) {
    const Face& f = kFaces[i];
    StandardFont& s = fonts[i];
    s.face = f.face;
    s.family = f.family;
    s.bold = f.bold;
    s.italic = f.italic;
    s.symbolic = f.symbolic;
    HPDF_Font font = doc ? HPDF_GetFont(doc, f.face, f.symbolic ? nullptr : "WinAnsiEncoding") : nullptr;
    if (!font) continue;
    // Byte 0 is not measured, so its width stays 0.
    for (int b = 1; b < 256; ++b) {
      const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
      s.widths[b] = static_cast<std::int16_t>(HPDF_Font_TextWidth(font, &byte, 1).width);
      if (s.widths[b] > s.maxWidth) s.maxWidth = s.widths[b];
    }
    const HPDF_Box box = HPDF_Font_GetBBox(font);
    s.bboxLeft = static_cast<int>(box.left);
    s.bboxBottom = static_cast<int>(box.bottom);
    s.bboxRight = static_cast<int>(box.right);
    s.bboxTop = static_cast<int>(box.top);
    s.ascent = HPDF_Font_GetAscent(font);
    s.descent = HPDF_Font_GetDescent(font);
    s.xHeight = static_cast<int>(HPDF_Font_GetXHeight(font));
    s.capHeight = static_cast<int>(HPDF_Font_GetCapHeight(font));
    long sum = 0;
    int n = 0;
    if (!f.symbolic) {
      for (int c = 'a'; c <= 'z'; ++c, ++n) sum += s.widths[c];
    } else {
      // Bytes of zero width have no glyph; counting them in n would pull the average down.
      for (int c = 32; c <= 126; ++c)
        if (s.widths[c] > 0) sum += s.widths[c], ++n;
    }
    // Adding n / 2 rounds to the nearest: a sum of 13013 over 26 letters is 500.5 and gives 501,
    // while 13012 gives 500.
    s.averageWidth = n ? static_cast<int>((sum + n / 2) / n) : 0;
  }
  // Font handles belong to the document, so it is freed only after the last measurement; the face
  // and family pointers refer to literals and outlive it.
  if (doc) HPDF_Free(doc);
  return fonts;
}

// Multiplies before dividing to keep precision, then cuts toward zero: 683 units at size 200 are
// 136.6 and give 136.
int scale(long units, int size) { return static_cast<int>(units * size / 1000); }

}  // namespace

const std::array<StandardFont, kStandardFontCount>& standardFonts() {
  // Loaded on the first call and kept until exit, so pointers and references into the array stay
  // valid.
  static const std::array<StandardFont, kStandardFontCount> fonts = load();
  return fonts;
}

const StandardFont* findStandardFont(std::string_view face) {
  for (const StandardFont& f : standardFonts())
    if (face == f.face) return &f;
  return nullptr;
}

// Times-Italic asked for bold gives Times-BoldItalic. Symbol has no bold row, so the argument
// itself comes back and must outlive the result.
const StandardFont& withWeight(const StandardFont& font, bool bold) {
  for (const StandardFont& f : standardFonts())
    if (std::strcmp(f.family, font.family) == 0 && f.italic == font.italic && f.bold == bold) return f;
  return font;
}

FontMetrics publicMetrics(const StandardFont& font, std::int32_t match) {
  // A size of 1000 makes scale() return the units unchanged.
  FontMetrics m = scaledMetrics(font, 1000);
  m.lMatch = match;
  return m;
}

FontMetrics scaledMetrics(const StandardFont& font, int size) {
  FontMetrics m;
  // The buffers start zeroed and the last byte is never written, so a long name is cut but still
  // terminated.
  std::strncpy(m.szFamilyname, font.family, sizeof m.szFamilyname - 1);
  std::strncpy(m.szFacename, font.face, sizeof m.szFacename - 1);
  m.usWeightClass = font.bold ? 7 : 5;
  m.fsSelection = font.italic ? fsel::Italic : 0;
  m.lEmHeight = size;
  m.lEmInc = size;
  m.lMaxAscender = scale(font.bboxTop, size);
  m.lMaxDescender = scale(-font.bboxBottom, size);
  // Scaled from the full height, so it can exceed the two parts by one: top 898 and bottom -218 at
  // size 10 give 8 and 2, but 11 here.
  m.lMaxBaselineExt = scale(font.bboxTop - font.bboxBottom, size);
  m.lXHeight = scale(font.xHeight, size);
  m.lAveCharWidth = scale(font.averageWidth, size);
  m.lMaxCharInc = scale(font.maxWidth, size);
  return m;
}

long textUnits(const StandardFont& font, std::string_view encoded) {
  long sum = 0;
  // The unsigned type matters: a byte above 127 must index the upper half of the table, not become
  // negative.
  for (unsigned char c : encoded) sum += font.widths[c];
  return sum;
}

int textTwips(const StandardFont& font, std::string_view encoded, int size) {
  // Scaling once after summing loses less: two glyphs of 556 at size 10 give 11, not 5 + 5.
  return scale(textUnits(font, encoded), size);
}

}  // namespace platform::print
