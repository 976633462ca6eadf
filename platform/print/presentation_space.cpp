/*
 * Keeps the drawing state of a printer page (logical fonts, character box, pen) and passes
 * finished drawing calls to a PageSink. Text is encoded and measured here, so the pen moves the
 * same way whatever the sink does. The sink is held by reference and must outlive this object.
 */
#include "platform/print/presentation_space.h"

#include <cstring>

#include "platform/print/winansi.h"

namespace platform::print {

namespace {

// Dereferenced without a test: the standard font table must contain Courier.
const StandardFont& defaultFont() { return *findStandardFont("Courier"); }

}  // namespace

PresentationSpace::PresentationSpace(PageSink& sink, PageSize page) : sink_(sink), page_(page) {
  sink_.beginPage(page_);
}

std::vector<FontMetrics> PresentationSpace::queryFonts() const {
  std::vector<FontMetrics> out;
  std::int32_t match = 1;
  for (const StandardFont& f : standardFonts()) out.push_back(publicMetrics(f, match++));
  return out;
}

bool PresentationSpace::createLogFont(int id, const FontAttrs& attrs) {
  if (id < 1 || id > kMaxLogicalFont || fonts_[id]) return false;
  // The face name may fill its field with no terminator, so the copy has one extra zero byte.
  char face[sizeof attrs.szFacename + 1] = {};
  std::memcpy(face, attrs.szFacename, sizeof attrs.szFacename);
  const StandardFont* f = findStandardFont(face);
  if (!f) return false;
  // Only the address is stored, so the font must outlive this object. Bold comes from either the
  // face itself or the selection flag.
  fonts_[id] = &withWeight(*f, f->bold || (attrs.fsSelection & fsel::Bold));
  return true;
}

bool PresentationSpace::deleteSetId(int id) {
  // The selected id cannot be deleted, because currentFont dereferences its entry without a test.
  if (id < 1 || id > kMaxLogicalFont || !fonts_[id] || id == current_) return false;
  fonts_[id] = nullptr;
  return true;
}

bool PresentationSpace::setCharSet(int id) {
  if (id != 0 && (id < 1 || id > kMaxLogicalFont || !fonts_[id])) return false;
  current_ = id;
  return true;
}

void PresentationSpace::setCharBox(int twips) { box_ = twips > 0 ? twips : 1; }

const StandardFont& PresentationSpace::currentFont() const {
  return current_ ? *fonts_[current_] : defaultFont();
}

FontMetrics PresentationSpace::queryFontMetrics() const { return scaledMetrics(currentFont(), box_); }

int PresentationSpace::textWidth(std::string_view utf8) const {
  return textTwips(currentFont(), utf8ToWinAnsi(utf8), box_);
}

void PresentationSpace::charStringAt(Point at, std::string_view utf8) {
  const StandardFont& f = currentFont();
  const std::string encoded = f.symbolic ? std::string(utf8) : utf8ToWinAnsi(utf8);
  // An empty string sends nothing to the sink, but the pen is still set from `at`.
  if (!encoded.empty()) sink_.text(at, f, box_, encoded, utf8);
  pen_ = {at.x + textTwips(f, encoded, box_), at.y};
}

void PresentationSpace::line(Point to) {
  sink_.line(pen_, to);
  pen_ = to;
}

// Font, character box and pen carry over to the new page. The count starts at 1 because the
// constructor has already begun the first page.
void PresentationSpace::newFrame() {
  sink_.beginPage(page_);
  ++pages_;
}

bool PresentationSpace::endDocument(std::string* error) {
  // Only the first call reaches the sink, so its result is the one that tells whether the document
  // was made.
  if (ended_) return true;
  ended_ = true;
  return sink_.endDocument(error);
}

}  // namespace platform::print
