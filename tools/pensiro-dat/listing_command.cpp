/*
 * Draws the listing of the requested tables into a PDF and writes it to the output path. The paper
 * name is checked first, then the data file is opened and loaded, and the drawing code pulls each
 * table through a callback that reads from it. Bad paper returns 2, and a failure to open, load,
 * draw or write returns 1.
 */
#include "listing_command.h"

#include <iostream>

#include "datafile/data_file.h"
#include "datafile/posix_file.h"
#include "platform/print/pdf_document.h"
#include "platform/services/clock.h"
#include "printing/listing_drawing.h"

int cmdListing(const ListingArgs& a) {
  const auto fail = [](const std::string& what, int status) {
    std::cerr << "pensiro-dat: " << what << "\n";
    return status;
  };
  const auto paper = platform::print::paperByName(a.paper);
  if (!paper) return fail("--paper: expected A4, Letter or Legal, got " + a.paper, 2);
  std::string why;
  auto io = datafile::PosixFile::open(a.file, datafile::OpenMode::ReadOnly, &why);
  if (!io) return fail(a.file + ": " + why, 1);
  datafile::DataFile file(std::move(io));
  const datafile::LoadResult loaded = file.load();
  if (loaded.failed) return fail(a.file + ": not a readable data file (" + loaded.detail + ")", 1);

  // As the Print Manager fetches them: a key the file lacks gets the notice page, rates
  // that cannot be read print as zeros.
  const printing::TableFetch fetch = [&](const std::string& key, datafile::TableHeader& h, double* rates) {
    const auto t = file.findTable(key);
    if (!t) return false;
    h = *t;
    // Rates go through a full-size buffer because readRateColumn fills a whole column, while the
    // listing takes just the first kListingRates of it.
    double out[datafile::kRateElements];
    const bool filled = file.readRateColumn(key, 0, 0, out) == 0;
    for (int i = 0; i < printing::kListingRates; ++i) rates[i] = filled ? out[i] : 0.0;
    return true;
  };
  // Read once, so the document and the listing drawn in it carry the same time.
  const platform::DateTime now = platform::clockFromEnvironment()->now();
  const auto pdf = platform::print::drawPdfDocument(
      *paper, a.landscape, "Orvello Printer Listing", now,
      [&](platform::print::PresentationSpace& ps) { printing::drawTableListing(ps, a.keys, fetch, now); }, &why);
  if (!pdf || !platform::print::writeDocumentFile(a.out, *pdf, &why)) return fail(why, 1);
  // Missing keys are reported after the PDF is written and leave the exit status at 0.
  for (const std::string& key : a.keys)
    if (!file.findTable(key)) std::cerr << "pensiro-dat: " << a.file << ": no table with the key " << key << "\n";
  return 0;
}
