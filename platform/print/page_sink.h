// Where a presentation space's drawing goes: a PDF document, or a record of the calls.
// Coordinates in twips, origin at the lower left of the page.
#pragma once
#include <string>
#include <string_view>

#include "platform/print/standard_fonts.h"

namespace platform::print {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
struct PageSize {
  int cx = 0, cy = 0;
  bool operator==(const PageSize&) const = default;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void beginPage(PageSize size) = 0;
  // `encoded` is in the font's encoding; `utf8` is the text as the program wrote it.
  virtual void text(Point at, const StandardFont& font, int size, std::string_view encoded,
                    std::string_view utf8) = 0;
  virtual void line(Point from, Point to) = 0;
  // The document is complete; false with a reason when it could not be made.
  virtual bool endDocument(std::string* error) = 0;
};

}  // namespace platform::print
