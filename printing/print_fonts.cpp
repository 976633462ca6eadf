/*
 * Picks a printer font for each role by family name, binds logical ids to the picks and selects
 * them by size. ChoosePrintFonts yields match numbers, bindPrintFonts finds the faces by those
 * numbers and creates the ids, and SetPrintFont then works with the ids until releasePrintFonts
 * deletes them.
 */
#include "printing/print_fonts.h"

#include <cctype>
#include <cstring>
#include <string>

namespace printing {

namespace {

using platform::print::fdefn::Outline;
using platform::print::fsel::Italic;
using platform::print::fsel::Strikeout;
using platform::print::fsel::Underscore;

// Accepts upright, undecorated outline fonts whose size range covers 80 to 240.
bool qualifies(const FontMetrics& f) {
  return f.sXDeviceRes == 1000 && f.sYDeviceRes == 1000 && (f.fsDefn & Outline) &&
         !(f.fsSelection & (Italic | Underscore | Strikeout)) && f.sMinimumPointSize <= 80 &&
         f.sMaximumPointSize >= 240;
}

// Weight class 5 and below fills the normal slot, 6 and above the bold one. With onlyEmpty a slot
// already filled keeps its font.
void put(std::int32_t& normal, std::int32_t& bold, const FontMetrics& f, bool onlyEmpty) {
  std::int32_t& slot = f.usWeightClass <= 5 ? normal : bold;
  if (!onlyEmpty || slot == 0) slot = f.lMatch;
}

}  // namespace

FontChoice ChoosePrintFonts(const FontMetrics* fonts, std::size_t count) {
  FontChoice c;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    // Bounded, since a name may fill its array without a closing zero.
    std::string n(fonts[i].szFamilyname, strnlen(fonts[i].szFamilyname, sizeof fonts[i].szFamilyname));
    for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    names.push_back(n);
  }
  auto has = [&](std::size_t i, const char* key) { return names[i].find(key) != std::string::npos; };
  for (std::size_t i = 0; i < count; ++i) {
    const FontMetrics& f = fonts[i];
    // Taken before the qualifies test, so a symbol font counts whatever its sizes or style.
    if (has(i, "SYMBOL"))
      c.symbol = f.lMatch;
    else if (has(i, "WINGDING"))
      c.wingding = f.lMatch;
    if (!qualifies(f)) continue;
    // In this pass a later match replaces an earlier one. The passes below fill empty slots only,
    // so their order is the order of preference and a "NEW ROMAN" font wins over a plain "ROMAN"
    // one.
    if (has(i, "NEW ROMAN")) put(c.romanNormal, c.romanBold, f, false);
    else if (has(i, "HELVETICA")) put(c.helveticaNormal, c.helveticaBold, f, false);
    else if (has(i, "COURIER")) put(c.courierNormal, c.courierBold, f, false);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!qualifies(fonts[i])) continue;
    if (has(i, "ROMAN")) put(c.romanNormal, c.romanBold, fonts[i], true);
    else if (has(i, "HELV")) put(c.helveticaNormal, c.helveticaBold, fonts[i], true);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!qualifies(fonts[i])) continue;
    if (has(i, "TMS RMN")) put(c.romanNormal, c.romanBold, fonts[i], true);
    else if (has(i, "SWISS")) put(c.helveticaNormal, c.helveticaBold, fonts[i], true);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (qualifies(fonts[i]) && has(i, "TIMES")) put(c.romanNormal, c.romanBold, fonts[i], true);
  return c;
}

FontMetrics SetPrintFont(PresentationSpace& ps, int id, int size) {
  if (!ps.setCharSet(id)) ps.setCharSet(0);  // an unbound role falls back to the device's font
  ps.setCharBox(size);
  return ps.queryFontMetrics();
}

bool bindPrintFonts(PresentationSpace& ps, const std::vector<FontMetrics>& fonts,
                    std::initializer_list<FontBinding> bindings) {
  // The default font is selected before any id is deleted, so the font in use is not the one
  // removed. Below, a successful setCharSet shows that an id exists.
  ps.setCharSet(0);
  for (const FontBinding& b : bindings)
    if (ps.setCharSet(b.id)) {
      ps.setCharSet(0);
      ps.deleteSetId(b.id);
    }
  bool all = true;
  for (const FontBinding& b : bindings) {
    const FontMetrics* entry = nullptr;
    for (const FontMetrics& f : fonts)
      if (b.match != 0 && f.lMatch == b.match) entry = &f;
    if (!entry) {
      all = false;
      continue;
    }
    platform::print::FontAttrs a;
    std::memcpy(a.szFacename, entry->szFacename, sizeof a.szFacename);
    a.fsSelection = b.bold ? platform::print::fsel::Bold : 0;
    a.fsFontUse = platform::print::kFontUseOutline;
    // The call stands left of the && so that it is made even after an earlier binding failed.
    all = ps.createLogFont(b.id, a) && all;
  }
  return all;
}

void releasePrintFonts(PresentationSpace& ps, std::initializer_list<int> ids) {
  ps.setCharSet(0);
  for (int id : ids) ps.deleteSetId(id);
}

}  // namespace printing
