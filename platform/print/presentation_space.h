// A printer's presentation space: page size in twips, logical fonts by id, the character
// box, the pen, text widths and drawing, frames. The metrics are the standard fonts', so a
// layout computed against a recording sink is the one the PDF gets.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/print/page_sink.h"
#include "platform/print/standard_fonts.h"

namespace platform::print {

// What a logical font is made from (FATTRS): the face and the bold selection flag.
struct FontAttrs {
  std::uint16_t usRecordLength = 56;
  std::uint16_t fsSelection = 0;
  char szFacename[32] = "";
  std::uint16_t fsFontUse = 0;
};
inline constexpr std::uint16_t kFontUseOutline = 4;
inline constexpr int kMaxLogicalFont = 254;

class PresentationSpace {
 public:
  // The first page starts at once (the start of the document).
  PresentationSpace(PageSink& sink, PageSize page);

  PageSize pageSize() const { return page_; }
  // The public fonts (GpiQueryFonts): the 14 standard fonts, match numbers 1 to 14.
  std::vector<FontMetrics> queryFonts() const;

  // False when the id is out of range or taken, or the face is not a public font.
  bool createLogFont(int id, const FontAttrs& attrs);
  bool deleteSetId(int id);  // false when the id is not defined
  // Selects a defined id (0: the device's default font, Courier); false otherwise.
  bool setCharSet(int id);
  int charSet() const { return current_; }
  void setCharBox(int twips);  // both directions
  FontMetrics queryFontMetrics() const;

  // The x of the lower right corner of the text's box in the current font.
  int textWidth(std::string_view utf8) const;
  void move(Point p) { pen_ = p; }
  Point currentPosition() const { return pen_; }
  // Draws with the baseline at the point and leaves the pen at the end of the text.
  void charStringAt(Point at, std::string_view utf8);
  void line(Point to);  // from the pen; the pen moves to `to`

  void newFrame();
  bool endDocument(std::string* error);
  int pages() const { return pages_; }

 private:
  const StandardFont& currentFont() const;

  PageSink& sink_;
  PageSize page_;
  std::array<const StandardFont*, kMaxLogicalFont + 1> fonts_{};
  int current_ = 0;
  int box_ = 240;
  Point pen_;
  int pages_ = 1;
  bool ended_ = false;
};

}  // namespace platform::print
