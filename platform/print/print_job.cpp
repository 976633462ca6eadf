/*
 * Runs a print job from a queue's driver data to its delivery. PrintJob::open works out the
 * printable area and sets up a PDF writer with a presentation space on top, and the caller draws
 * through ps(). finish then ends the document and either writes it to a new file or sends it to
 * CUPS, depending on the queue's kind.
 */
#include "platform/print/print_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/print/print_queues.h"

namespace platform::print {

namespace {

// Makes one path component of a document name: "a/b" becomes "a_b", and control characters are
// replaced too. Bytes from 0x80 up pass unchanged, so UTF-8 names survive. An empty name, "." and
// ".." cannot name a file and become "listing".
std::string safeFileName(const std::string& name) {
  std::string s;
  for (unsigned char c : name) s += (c < 0x20 || c == '/' || c == 0x7F) ? '_' : static_cast<char>(c);
  if (s.empty() || s == "." || s == "..") s = "listing";
  return s;
}

// write may take only part of the bytes, so the loop goes on from where it stopped and repeats an
// interrupted call.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::unique_ptr<PrintJob> PrintJob::open(const std::string& queueName, const std::uint8_t* driverData,
                                         std::size_t driverDataSize, const std::string& documentName,
                                         const JobSettings& settings, std::string* error) {
  const auto props = decodeJobProperties(driverData, driverDataSize);
  if (!props) {
    if (error) *error = "the job properties of queue " + queueName + " are not readable";
    return nullptr;
  }
  if (props->kind == QueueKind::Cups && !cupsDestinationExists(queueName)) {
    if (error) *error = "the printer " + queueName + " is not available";
    return nullptr;
  }
  // The constructor is private, which rules out make_unique here.
  std::unique_ptr<PrintJob> job(new PrintJob());
  job->queue_ = queueName;
  job->name_ = documentName;
  job->props_ = *props;
  job->settings_ = settings;
  Margins m{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
  if (props->kind == QueueKind::Cups)
    if (auto cm = cupsMargins(queueName, props->paper)) m = *cm;
  // Each margin moves with its edge: left 100, bottom 200, right 300, top 400 become left 200,
  // bottom 300, right 400, top 100.
  if (props->landscape) m = {m.bottom, m.right, m.top, m.left};  // the paper turned a quarter
  PageSize area = pageSizeOf(*props);
  area.cx -= m.left + m.right;
  area.cy -= m.bottom + m.top;
  // If the margins leave less than an inch (1440 twips) either way, they are dropped and the whole
  // paper is used.
  if (area.cx < 1440 || area.cy < 1440) {
    m = {};
    area = pageSizeOf(*props);
  }
  job->pdf_ = std::make_unique<PdfWriter>(documentName, settings.documentDate, m);
  // The presentation space refers to the writer and begins the first page on it at once, so the
  // writer must exist first.
  job->ps_ = std::make_unique<PresentationSpace>(*job->pdf_, area);
  return job;
}

// Call it once: a second call would deliver the document again. Early returns leave ok false with
// the reason in error.
JobResult PrintJob::finish() {
  JobResult r;
  if (!ps_->endDocument(&r.error)) return r;
  if (props_.kind == QueueKind::PdfFile) {
    const auto dir = settings_.pdfDirectory.empty() ? defaultDocumentsDirectory() : settings_.pdfDirectory;
    const auto path = writePdfFile(dir, name_, settings_.now, pdf_->bytes(), &r.error);
    if (path.empty()) return r;
    r.where = path.string();
  } else {
    const int id = sendToCups(queue_, name_, props_, pdf_->bytes(), &r.error);
    if (!id) return r;
    r.where = "queue " + queue_ + ", job " + std::to_string(id);
  }
  r.ok = true;
  return r;
}

std::filesystem::path writePdfFile(const std::filesystem::path& dir, const std::string& documentName,
                                   const DateTime& now, const std::string& pdf, std::string* error) {
  std::error_code ec;
  // The error code is not looked at, because a folder that could not be made shows up as a failed
  // open below.
  std::filesystem::create_directories(dir, ec);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d %02d.%02d.%02d", now.year, now.month, now.day, now.hours,
                now.minutes, now.seconds);
  const std::string base = safeFileName(documentName) + stamp;
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path path =
        dir / (n == 1 ? base + ".pdf" : base + " (" + std::to_string(n) + ").pdf");
    // O_EXCL makes the check for an existing file and the creation one step, so no earlier listing
    // is overwritten. A taken name leads on to "name (2).pdf", up to "name (999).pdf".
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      if (error) *error = "cannot create " + path.string() + ": " + std::strerror(errno);
      return {};
    }
    const bool ok = writeAll(fd, pdf) && ::fsync(fd) == 0;
    // Saved now, because close may change errno.
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
      ::unlink(path.c_str());
      if (error) *error = "cannot write " + path.string() + ": " + std::strerror(ok ? errno : err);
      return {};
    }
    return path;
  }
  if (error) *error = "too many listings of that name in " + dir.string();
  return {};
}

}  // namespace platform::print
