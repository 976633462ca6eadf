/*
 * Draws a document into PDF bytes in memory and, as a separate step, saves bytes to a file.
 * drawPdfDocument sets up the page and the writer, lets the caller's function draw, and ends the
 * document before taking the bytes. writeDocumentFile knows nothing of PDF and puts its bytes in
 * place by a rename.
 */
#include "platform/print/pdf_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/print/pdf_writer.h"
#include "platform/print/print_job.h"

namespace platform::print {

std::optional<Paper> paperByName(const std::string& name) {
  for (Paper p : {Paper::A4, Paper::Letter, Paper::Legal})
    if (strcasecmp(name.c_str(), paperName(p)) == 0) return p;
  return std::nullopt;
}

std::optional<std::string> drawPdfDocument(Paper paper, bool landscape, const std::string& title,
                                           std::optional<DateTime> created,
                                           const std::function<void(PresentationSpace&)>& draw, std::string* error) {
  JobProperties props;
  props.kind = QueueKind::PdfFile;
  props.paper = paper;
  props.landscape = landscape;
  const Margins m{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
  // The default margin of 360 twips comes off both edges, so the drawing area is 720 twips
  // narrower and lower than the paper. PdfWriter gets the same margins and adds them back.
  PageSize area = pageSizeOf(props);
  area.cx -= m.left + m.right;
  area.cy -= m.bottom + m.top;
  PdfWriter pdf(title, created, m);
  std::string why;
  {
    PresentationSpace ps(pdf, area);
    draw(ps);
    // The writer's bytes are filled only by ending the document, so this must come before
    // pdf.bytes().
    if (!ps.endDocument(&why)) {
      if (error) *error = why;
      return std::nullopt;
    }
  }
  return pdf.bytes();
}

bool writeDocumentFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string temp = path + ".XXXXXX";
  // mkostemp replaces the X's in temp itself, so temp holds the real name for the rename and
  // unlink below.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);  // a document to share, not the temporary file's private mode
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  int err = ok ? 0 : errno;
  // The data is flushed to disk before the rename, so the final name never points to a file whose
  // contents were not yet stored.
  if (ok && ::fsync(fd) != 0) ok = false, err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    // A write that returns 0 need not set errno, so EIO stands in when there is no code.
    if (error) *error = "cannot write " + path + ": " + std::strerror(err ? err : EIO);
  }
  return ok;
}

}  // namespace platform::print
