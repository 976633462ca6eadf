// One print job: a presentation space over a PDF document, delivered at its end to the
// queue — a CUPS destination (the PDF as the document) or a PDF file in a folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/print/job_properties.h"
#include "platform/print/pdf_writer.h"
#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"

namespace platform::print {

struct JobSettings {
  std::filesystem::path pdfDirectory;     // empty: defaultDocumentsDirectory()
  DateTime now;                           // the file name's time stamp
  std::optional<DateTime> documentDate;   // the PDF's creation date; none: no date
};

// The margin kept free on every edge when the queue tells none (a quarter inch): printers
// cannot print to the paper's edge, and a PDF file is printed later on any of them.
inline constexpr int kDefaultMargin = 360;

struct JobResult {
  bool ok = false;
  std::string where;  // the file written, or "queue NAME, job N"
  std::string error;
};

class PrintJob {
 public:
  // The device context: null with a reason when the queue's driver data is not a job
  // properties record or the CUPS destination is not there.
  // The page a listing draws on is the printable area: the paper less the margins.
  static std::unique_ptr<PrintJob> open(const std::string& queueName, const std::uint8_t* driverData,
                                        std::size_t driverDataSize, const std::string& documentName,
                                        const JobSettings& settings, std::string* error);

  PresentationSpace& ps() { return *ps_; }
  const JobProperties& properties() const { return props_; }
  // Ends the document and delivers it.
  JobResult finish();

 private:
  PrintJob() = default;
  std::string queue_, name_;
  JobProperties props_;
  JobSettings settings_;
  std::unique_ptr<PdfWriter> pdf_;
  std::unique_ptr<PresentationSpace> ps_;
};

// Whether CUPS knows the destination ("name" or "name/instance").
bool cupsDestinationExists(const std::string& queue);
// The destination's margins for the paper, when CUPS reports them.
std::optional<Margins> cupsMargins(const std::string& queue, Paper paper);
// Sends PDF bytes as a job to a CUPS destination; the job number, or 0 with a reason.
int sendToCups(const std::string& queue, const std::string& title, const JobProperties& props,
               const std::string& pdf, std::string* error);
// Writes the PDF to a new file in `dir` named after the document and the time; the path,
// or empty with a reason.
std::filesystem::path writePdfFile(const std::filesystem::path& dir, const std::string& documentName,
                                   const DateTime& now, const std::string& pdf, std::string* error);

}  // namespace platform::print
