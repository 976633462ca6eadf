// A job reaches a real CUPS queue (a private server) and the bytes that arrive are the PDF.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/print/job_properties.h"
#include "platform/print/print_job.h"
#include "platform/print/print_queues.h"
#include "private_cupsd.h"

namespace platform::print {
namespace {

TEST(CupsQueues, DestinationsListedAndAJobArrivesAsThePdfSent) {
  // CUPS lets LPDEST and PRINTER override the server's default destination, so both are cleared;
  // otherwise a developer's own setting could upset the isDefault checks.
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  ORVTEST_NEED_PRIVATE_CUPSD();
  orvtest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.ready()) << cupsd.errorLog();
  // Set before the first queue call, so that the CUPS library talks to the private server and not
  // to the machine's own.
  setenv("CUPS_SERVER", cupsd.server().c_str(), 1);

  const auto queues = enumQueues();
  // The server has one queue, orvtest; the second entry is the PDF file queue, which enumQueues
  // lists after it.
  ASSERT_EQ(queues.size(), 2u);
  EXPECT_EQ(queues[0].name, "orvtest");
  EXPECT_EQ(queues[0].driverName, "Orvello Test Printer");
  EXPECT_TRUE(queues[0].isDefault);
  EXPECT_EQ(queues[1].name, "PDF");
  EXPECT_FALSE(queues[1].isDefault);
  const auto props = decodeJobProperties(queues[0].driverData.data(), queues[0].driverData.size());
  ASSERT_TRUE(props);
  EXPECT_EQ(props->kind, QueueKind::Cups);

  JobSettings s;
  s.documentDate = DateTime{2026, 1, 2, 3, 4, 5, 0, 5};
  std::string error;
  auto job = PrintJob::open("orvtest", queues[0].driverData.data(), queues[0].driverData.size(),
                            "Orvello Printer Listing", s, &error);
  ASSERT_TRUE(job) << error;
  job->ps().charStringAt({1440, 1440}, "to the printer");
  const PageSize area = job->ps().pageSize();
  const JobResult r = job->finish();
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.where.rfind("queue orvtest, job ", 0), 0u) << r.where;

  // The printer's margins: the PPD's imageable area, in twips.
  const auto margins = cupsMargins("orvtest", Paper::A4);
  ASSERT_TRUE(margins);
  // PPD points become twips at 20 each: left 18 * 20 = 360, bottom 36 * 20 = 720, right (595 -
  // 577) * 20 = 360, top (842 - 806) * 20 = 720.
  EXPECT_EQ(margins->left, 360);
  EXPECT_EQ(margins->bottom, 720);
  EXPECT_EQ(margins->right, 360);
  EXPECT_EQ(margins->top, 720);
  EXPECT_EQ(area, (PageSize{11906 - 720, 16838 - 1440}));

  // The same drawing made again gives the bytes that were sent.
  PdfWriter again("Orvello Printer Listing", s.documentDate, *margins);
  {
    PresentationSpace ps(again, {11906 - 720, 16838 - 1440});
    ps.charStringAt({1440, 1440}, "to the printer");
    ASSERT_TRUE(ps.endDocument(&error));
  }
  // On a timeout waitForOutput returns whatever has arrived, so a short or missing delivery shows
  // here as a difference in bytes.
  EXPECT_EQ(cupsd.waitForOutput(again.bytes().size()), again.bytes());

  EXPECT_FALSE(PrintJob::open("nosuchqueue", queues[0].driverData.data(), queues[0].driverData.size(), "x", s, &error));
}

}  // namespace
}  // namespace platform::print
