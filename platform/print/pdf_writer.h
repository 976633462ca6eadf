// A sink that makes a PDF with libharu: the standard fonts unembedded, one PDF page per
// frame. The bytes depend only on the drawing and on the creation date given (none: no
// date), so the same job gives the same file.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/print/page_sink.h"
#include "platform/services/clock.h"

namespace platform::print {

// The unprintable edges of the paper, in twips: the pages drawn are the printable area,
// placed this far from the paper's left and bottom edges.
struct Margins {
  int left = 0, bottom = 0, right = 0, top = 0;
};

class PdfWriter final : public PageSink {
 public:
  PdfWriter(std::string title, std::optional<DateTime> created, Margins margins = {});
  ~PdfWriter() override;
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void beginPage(PageSize size) override;
  void text(Point at, const StandardFont& font, int size, std::string_view encoded, std::string_view utf8) override;
  void line(Point from, Point to) override;
  bool endDocument(std::string* error) override;

  const std::string& bytes() const { return bytes_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Margins margins_;
  std::string bytes_;
};

}  // namespace platform::print
