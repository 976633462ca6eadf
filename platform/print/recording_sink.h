// A sink that keeps every drawing call: the test surface on which layouts are checked
// (text, position, face, size, page), and a way to list a job's text without a PDF reader.
#pragma once
#include <string>
#include <vector>

#include "platform/print/page_sink.h"

namespace platform::print {

struct DrawCall {
  enum Kind { Text, Line } kind = Text;
  int page = 0;  // from 1
  Point at;
  Point to;      // lines
  std::string face;
  int size = 0;
  std::string text;  // UTF-8
  bool operator==(const DrawCall&) const = default;
};

class RecordingSink final : public PageSink {
 public:
  void beginPage(PageSize size) override {
    ++pages;
    pageSizes.push_back(size);
  }
  void text(Point at, const StandardFont& font, int size, std::string_view, std::string_view utf8) override {
    calls.push_back({DrawCall::Text, pages, at, {}, font.face, size, std::string(utf8)});
  }
  void line(Point from, Point to) override { calls.push_back({DrawCall::Line, pages, from, to, {}, 0, {}}); }
  bool endDocument(std::string*) override {
    ended = true;
    return true;
  }

  std::vector<DrawCall> calls;
  std::vector<PageSize> pageSizes;
  int pages = 0;
  bool ended = false;
};

}  // namespace platform::print
