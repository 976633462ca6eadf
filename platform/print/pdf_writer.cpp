/*
 * Turns page, text and line calls into a PDF document with libharu. Callers work in twips from the
 * corner of the printable area, and each call adds the margins and converts to points. The drawing
 * calls do not check libharu's results: an error handler notes the first failure in the Impl, and
 * endDocument reports it. The finished bytes exist only after endDocument has succeeded.
 */
#include "platform/print/pdf_writer.h"

#include <hpdf.h>

#include <cstdio>

namespace platform::print {

namespace {

// Only the first error is kept, since later ones are often just its consequences. The data pointer
// is the two-element status array given to HPDF_New.
void recordError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* status = static_cast<HPDF_STATUS*>(data);
  if (!status[0]) {
    status[0] = error;
    status[1] = detail;
  }
}

// A point is 20 twips, so a margin of 360 twips becomes 18 points.
float points(int twips) { return static_cast<float>(twips) / 20.0f; }

}  // namespace

struct PdfWriter::Impl {
  HPDF_STATUS status[2] = {0, 0};  // the first error and its detail
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  bool inLine = false;
};

PdfWriter::PdfWriter(std::string title, std::optional<DateTime> created, Margins margins)
    : impl_(std::make_unique<Impl>()), margins_(margins) {
  impl_->doc = HPDF_New(recordError, impl_->status);
  // Without a document no page is ever made, so the drawing calls do nothing and endDocument
  // reports the failure.
  if (!impl_->doc) return;
  HPDF_SetCompressionMode(impl_->doc, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(impl_->doc, HPDF_INFO_TITLE, title.c_str());
  HPDF_SetInfoAttr(impl_->doc, HPDF_INFO_CREATOR, "Orvello");
  if (created) {
    HPDF_Date d{};
    d.year = created->year;
    d.month = created->month;
    d.day = created->day;
    d.hour = created->hours;
    d.minutes = created->minutes;
    d.seconds = created->seconds;
    // A blank indicator stores the time without any offset from UTC.
    d.ind = ' ';
    HPDF_SetInfoDateAttr(impl_->doc, HPDF_INFO_CREATION_DATE, d);
  }
}

PdfWriter::~PdfWriter() {
  if (impl_->doc) HPDF_Free(impl_->doc);
}

void PdfWriter::beginPage(PageSize size) {
  if (!impl_->doc) return;
  impl_->page = HPDF_AddPage(impl_->doc);
  if (!impl_->page) return;
  // The size passed in is the printable area, so the margins are added back to get the full paper.
  HPDF_Page_SetWidth(impl_->page, points(size.cx + margins_.left + margins_.right));
  HPDF_Page_SetHeight(impl_->page, points(size.cy + margins_.bottom + margins_.top));
}

void PdfWriter::text(Point at, const StandardFont& font, int size, std::string_view encoded, std::string_view) {
  if (!impl_->page) return;
  // A symbolic font uses its own built-in encoding, where WinAnsi codes would pick the wrong
  // glyphs.
  HPDF_Font f = HPDF_GetFont(impl_->doc, font.face, font.symbolic ? nullptr : "WinAnsiEncoding");
  if (!f) return;
  // libharu takes a zero-terminated string, which a string_view does not promise, hence the copy.
  const std::string bytes(encoded);
  HPDF_Page_BeginText(impl_->page);
  HPDF_Page_SetFontAndSize(impl_->page, f, points(size));
  HPDF_Page_TextOut(impl_->page, points(at.x + margins_.left), points(at.y + margins_.bottom), bytes.c_str());
  HPDF_Page_EndText(impl_->page);
}

void PdfWriter::line(Point from, Point to) {
  if (!impl_->page) return;
  HPDF_Page_SetLineWidth(impl_->page, 0.5f);
  HPDF_Page_MoveTo(impl_->page, points(from.x + margins_.left), points(from.y + margins_.bottom));
  HPDF_Page_LineTo(impl_->page, points(to.x + margins_.left), points(to.y + margins_.bottom));
  HPDF_Page_Stroke(impl_->page);
}

bool PdfWriter::endDocument(std::string* error) {
  auto fail = [&](const char* what) {
    if (error) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%s (libharu error 0x%04X, detail %u)", what,
                    static_cast<unsigned>(impl_->status[0]), static_cast<unsigned>(impl_->status[1]));
      *error = buf;
    }
    return false;
  };
  if (!impl_->doc) return fail("the PDF document could not be created");
  // Errors from all earlier calls surface here, before anything is saved.
  if (impl_->status[0]) return fail("the PDF document could not be drawn");
  if (HPDF_SaveToStream(impl_->doc) != HPDF_OK) return fail("the PDF document could not be written");
  const HPDF_UINT32 n = HPDF_GetStreamSize(impl_->doc);
  bytes_.assign(n, '\0');
  HPDF_UINT32 got = n;
  // Reading up to the end of the stream can return an end-of-stream status although every byte
  // arrived, so a status other than OK counts as failure only when the count is short too.
  if (n && HPDF_ReadFromStream(impl_->doc, reinterpret_cast<HPDF_BYTE*>(bytes_.data()), &got) != HPDF_OK &&
      got != n)
    return fail("the PDF document could not be read back");
  bytes_.resize(got);
  return true;
}

}  // namespace platform::print
