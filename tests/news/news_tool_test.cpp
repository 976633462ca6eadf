// The news tool over a packet folder and a connect log, as a script would run it.
#include "news/news_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "news_fixture.h"

namespace news {
namespace {

using newstest::spill;

class NewsTool : public newstest::TempDir {
 protected:
  // Both streams are emptied first, so out and err hold the output of the latest command only. The
  // result is the tool's exit code: in these tests 0 for success, 1 for a refused or failed
  // request and 2 for wrong usage.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return runNewsTool(args, out, err);
  }
  std::ostringstream out, err;
};

TEST_F(NewsTool, ImportListShow) {
  // The second area's name would lead out of the packet folder.
  spill(dir / "areas", "1\talt.test\n2\t../bad\n");
  spill(dir / "1.MSG", "#! rnews 1\nFrom: Ann <a@b>\nSubject: Re: hi \"there\"\nDate: Wed, 31 May 1995 12:55:01 -0400\n\nbody\n");
  spill(dir / "2.MSG", "#! rnews 1\n");
  EXPECT_EQ(run({"import", "--soup", dir.string()}), 1);  // one area refused
  EXPECT_NE(out.str().find("1 imported, 0 skipped, 1 refused, 0 failed"), std::string::npos) << out.str();
  EXPECT_EQ(run({"areas", "--soup", dir.string()}), 0);
  EXPECT_EQ(out.str(), "alt.test\n");
  EXPECT_EQ(run({"list", "alt.test", "--soup", dir.string(), "--json"}), 0);
  EXPECT_EQ(out.str(),
            "[{\"subject\": \"hi \\\"there\\\"\", \"sender\": \"Ann \", \"date\": \"1995-05-31\", \"time\": \"12:55\", "
            "\"read\": false, \"first_line\": 0, \"last_line\": 5, \"offset\": 0}]\n");
  EXPECT_EQ(run({"show", "alt.test", "1", "--soup", dir.string()}), 0);
  // Shows the message as stored, with the address and the time of day already cut from its
  // headers.
  EXPECT_EQ(out.str(), "#! rnews 1\nFrom: Ann \nSubject: Re: hi \"there\"\nDate: Wed, 31 May 1995 \n\nbody\n");
  // Messages are numbered from 1 here, so 2 is past the end.
  EXPECT_EQ(run({"show", "alt.test", "2", "--soup", dir.string()}), 1);
  EXPECT_EQ(run({"list", "../etc", "--soup", dir.string()}), 1);
  EXPECT_EQ(run({"frobnicate"}), 2);
}

TEST_F(NewsTool, ConnectLogTextAndJson) {
  // Dates are month first. April's call lasts 100 seconds; May's has no disconnect line, so it
  // counts as open with no time.
  spill(dir / "CONNECT.LOG", "04/01 10:00:00 Gateway: x\n04/01 10:01:40 Disconnected after 00:01:40\n05/01 10:00:00 Gateway: x\n");
  EXPECT_EQ(run({"connect-log", "--log", (dir / "CONNECT.LOG").string(), "--rounding", "exact"}), 0);
  EXPECT_EQ(out.str(), "April         1         0:01              \nMay           1         0:00           1  \n");
  EXPECT_EQ(run({"connect-log", "--log", (dir / "CONNECT.LOG").string(), "--json"}), 0);
  // 100 seconds is 1 minute 40, so two of the roundings give 2 minutes and decimal_hour_minutes
  // gives 1.
  EXPECT_NE(out.str().find("{\"month\": \"April\", \"connections\": 1, \"open_connections\": 0, \"exact_seconds\": 100, "
                           "\"nearest_minutes\": 2, \"next_minute_minutes\": 2, \"decimal_hour_minutes\": 1, "
                           "\"text\": \"April         1         0:01              \"}"),
            std::string::npos)
      << out.str();
  // Even on failure the output is a complete JSON object, so a script can parse it and read the
  // message.
  EXPECT_EQ(run({"connect-log", "--log", (dir / "none").string(), "--json"}), 1);
  EXPECT_EQ(out.str(), "{\"months\": [], \"message\": \"CONNECT.LOG couldn't be accessed!\"}\n");
  EXPECT_EQ(run({"connect-log", "--rounding", "sideways"}), 2);
}

}  // namespace
}  // namespace news
