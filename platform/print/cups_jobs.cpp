// Jobs handed to CUPS as PDF documents.
#include <cups/cups.h>

#include <cstring>
#include <sstream>

#include "platform/print/print_job.h"

namespace platform::print {

// Looks up print queues through libcups and turns a finished PDF into a job on one of them. A
// queue string is split at its first slash into destination name and instance, so "office/duplex"
// gives "office" and "duplex", while a string without a slash asks for no instance. Each function
// does its own lookup and frees the destination before returning once it has one, so nothing is
// kept between calls.
bool cupsDestinationExists(const std::string& queue) {
  const std::string name = queue.substr(0, queue.find('/'));
  const std::string instance = queue.find('/') == std::string::npos ? "" : queue.substr(queue.find('/') + 1);
  cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
  if (!d) return false;
  cupsFreeDests(1, d);
  return true;
}

// Asks the destination for the media entry matching the paper and reads the printer's margins from
// it. Nullopt covers an unknown queue, missing destination info and a paper the destination
// doesn't list.
std::optional<Margins> cupsMargins(const std::string& queue, Paper paper) {
  const std::string name = queue.substr(0, queue.find('/'));
  const std::string instance = queue.find('/') == std::string::npos ? "" : queue.substr(queue.find('/') + 1);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
  if (!dest) return std::nullopt;
  std::optional<Margins> result;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    cups_size_t size{};
    if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, paperMedia(paper), CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
      // Hundredths of a millimetre to twips.
      auto tw = [](int v) { return v > 0 ? static_cast<int>(static_cast<long>(v) * 1440 / 2540) : 0; };
      // CUPS gives hundredths of a millimetre: 635 is 6.35 mm, and 635 * 1440 / 2540 gives 360
      // twips, a quarter inch. The fields go in as left, bottom, right, top.
      result = Margins{tw(size.left), tw(size.bottom), tw(size.right), tw(size.top)};
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return result;
}

// Returns the CUPS job id, or 0 on failure, with the reason in `error` when that is not null.
int sendToCups(const std::string& queue, const std::string& title, const JobProperties& props,
               const std::string& pdf, std::string* error) {
  const std::string name = queue.substr(0, queue.find('/'));
  const std::string instance = queue.find('/') == std::string::npos ? "" : queue.substr(queue.find('/') + 1);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
  // Appends the last CUPS error text, so it has to run before a further CUPS call such as the
  // cancel can replace that text.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + (cupsLastErrorString() ? std::string(": ") + cupsLastErrorString() : "");
    return 0;
  };
  if (!dest) return fail("the printer " + queue + " is not available");
  cups_option_t* options = nullptr;
  int n = 0;
  std::istringstream lines(props.options);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // Splits at the first "=", so "a=b=c" sets a to "b=c". Lines without "=" or with an empty name
    // are skipped.
    if (eq != std::string::npos && eq > 0)
      n = cupsAddOption(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str(), n, &options);
  }
  // Added after the free-form lines because cupsAddOption replaces an option of the same name: the
  // copies and media fields win over the same names in the options text.
  n = cupsAddOption("copies", std::to_string(props.copies).c_str(), n, &options);
  n = cupsAddOption("media", paperMedia(props.paper), n, &options);
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  int job = 0;
  int result = 0;
  // Statuses up to OK_CONFLICTING are successes, including those where CUPS ignored or substituted
  // options, so only higher ones count as refusal.
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &job, title.c_str(), n, options) > IPP_STATUS_OK_CONFLICTING ||
      job <= 0) {
    fail("CUPS refused the job on " + queue);
  } else if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, job, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                                   1) != HTTP_STATUS_CONTINUE) {
    fail("CUPS refused the document on " + queue);
    // The job already exists by now, so it is cancelled rather than left in the queue without a
    // document.
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job);
  } else if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
    // The document was started, so its request is finished before the job is cancelled.
    cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
    fail("the document could not be sent to " + queue);
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job);
  } else if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) > IPP_STATUS_OK_CONFLICTING) {
    fail("CUPS did not accept the document on " + queue);
  } else {
    result = job;
  }
  if (info) cupsFreeDestInfo(info);
  cupsFreeOptions(n, options);
  cupsFreeDests(1, dest);
  return result;
}

}  // namespace platform::print
