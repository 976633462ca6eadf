/*
 * Lists the CUPS destinations plus the built-in PDF queue, each with an encoded job properties
 * record, and finds the folder for PDF files. fromDest translates one CUPS destination and its
 * options into a QueueInfo. The folder comes from the user's XDG settings, with a fallback under
 * the home directory.
 */
#include "platform/print/print_queues.h"

#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/print/job_properties.h"

namespace platform::print {

namespace {

// Printer description attributes that CUPS lists among a destination's options; the
// rest are job options worth keeping with the queue.
bool isJobOption(const std::string& name) {
  // These are prefixes, so "media" also drops names such as "media-source". Paper, orientation and
  // copies have their own fields in the record.
  for (const char* p : {"printer-", "marker-", "device-uri", "copies", "media", "orientation-requested"})
    if (name.rfind(p, 0) == 0) return false;
  return true;
}

QueueInfo fromDest(const cups_dest_t& d) {
  QueueInfo q;
  // An instance is joined on as "name/instance", so two instances of one printer stay distinct
  // queues.
  q.name = d.instance ? std::string(d.name) + "/" + d.instance : std::string(d.name);
  if (const char* mm = cupsGetOption("printer-make-and-model", d.num_options, d.options)) q.driverName = mm;
  q.printers = d.name;
  q.isDefault = d.is_default != 0;
  JobProperties p;
  p.kind = QueueKind::Cups;
  if (const char* media = cupsGetOption("media", d.num_options, d.options))
    if (auto paper = paperFromMedia(media)) p.paper = *paper;
  // The IPP value 4 means landscape; other values leave the default.
  if (const char* o = cupsGetOption("orientation-requested", d.num_options, d.options))
    p.landscape = std::string(o) == "4";
  if (const char* c = cupsGetOption("copies", d.num_options, d.options)) {
    // Text that is not a number gives 0, which the range test refuses, so the default copies stay.
    const int n = std::atoi(c);
    if (n >= 1 && n <= kMaxCopies) p.copies = static_cast<std::uint16_t>(n);
  }
  for (int i = 0; i < d.num_options; ++i) {
    const std::string name = d.options[i].name;
    // Options are stored one to a line, as in "sides=one-sided" followed by a newline.
    if (isJobOption(name)) p.options += name + "=" + d.options[i].value + "\n";
  }
  q.driverData = encodeJobProperties(p);
  return q;
}

// An empty HOME counts as unset, then the password entry is tried, then /tmp.
std::filesystem::path homeDirectory() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

std::vector<QueueInfo> enumQueues() {
  std::vector<QueueInfo> queues;
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  bool anyDefault = false;
  for (int i = 0; i < n; ++i) {
    queues.push_back(fromDest(dests[i]));
    anyDefault = anyDefault || queues.back().isDefault;
  }
  // The queues hold their own copies of the strings by now, so the CUPS list can go.
  cupsFreeDests(n, dests);
  QueueInfo pdf;
  pdf.name = kPdfQueueName;
  pdf.driverName = kPdfDriverName;
  pdf.printers = kPdfQueueName;
  // The PDF queue is the default only when no CUPS destination is.
  pdf.isDefault = !anyDefault;
  JobProperties p;
  p.kind = QueueKind::PdfFile;
  pdf.driverData = encodeJobProperties(p);
  queues.push_back(std::move(pdf));
  return queues;
}

std::filesystem::path defaultDocumentsDirectory() {
  const std::filesystem::path home = homeDirectory();
  std::filesystem::path config;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
    config = x;
  else
    config = home / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // The size test rejects a line that stops right after the opening quote, which would otherwise
    // pass as its own closing quote.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string v = line.substr(key.size(), line.size() - key.size() - 1);
    // With home /home/u, "$HOME/Docs" becomes "/home/u/Docs"; 5 is the length of "$HOME".
    if (v.rfind("$HOME", 0) == 0) v = home.string() + v.substr(5);
    // A relative path or the home directory itself is not accepted, and the search goes on. If no
    // line fits, or the file cannot be read, the fallback below applies.
    if (!v.empty() && v[0] == '/' && v != home.string() && v != home.string() + "/") return v;
  }
  return home / "Documents";
}

}  // namespace platform::print
