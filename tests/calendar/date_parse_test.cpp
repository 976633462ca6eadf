// Reading typed dates: keywords, digit strings, numbers with separators, month names.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calendar/date_parse.h"
#include "pensirolib.h"

namespace {

using orv::calendar::PackedDate;
using orv::calendar::parseDate;

// The year sits in bits 16 and up, the month in bits 8-15 and the day in bits 0-7, so packed(1999,
// 3, 15) is 0x07CF030F. Nothing is range-checked. No real date packs to 0, which lets the tables
// below use 0 for text that must be refused.
constexpr PackedDate packed(unsigned y, unsigned m, unsigned d) { return (y << 16) | (m << 8) | d; }

constexpr PackedDate k15Mar1999 = packed(1999, 3, 15);

// Each row carries its own today, so the results do not depend on the clock. Case and surrounding
// blanks are ignored and a keyword may be cut short, as in "TOD", but "to" begins both today and
// tomorrow and is refused.
TEST(DateParse, Keywords) {
  // Month and year keywords move by a count of days, not by changing the month or year field. From
  // 31 January 2000, nextmonth adds January's 31 days: 29 reach 29 February and 2 more reach 2
  // March. For the year keywords the step is 366 when a 29 February lies in between; 365 days from
  // 15 January 2000 would end on 14 January 2001.
  struct { const char* text; PackedDate today; PackedDate want; } cases[] = {
      {"today", k15Mar1999, k15Mar1999},
      {"Tomorrow", k15Mar1999, packed(1999, 3, 16)},
      {"yesterday", k15Mar1999, packed(1999, 3, 14)},
      {"  TOD  ", k15Mar1999, k15Mar1999},
      {"nextweek", k15Mar1999, packed(1999, 3, 22)},
      {"next week", k15Mar1999, 0},                    // two words
      {"lastweek", k15Mar1999, packed(1999, 3, 8)},
      {"lastmonth", k15Mar1999, packed(1999, 2, 15)},  // February 1999: 28 days back
      {"nextmonth", k15Mar1999, packed(1999, 4, 15)},  // March: 31 days on
      {"nextmonth", packed(2000, 1, 31), packed(2000, 3, 2)},
      {"nextyear", packed(2000, 1, 15), packed(2001, 1, 15)},  // 366 days: 29 Feb 2000 ahead
      {"nextyear", packed(2000, 3, 15), packed(2001, 3, 15)},  // 365
      {"nextyear", packed(2003, 3, 15), packed(2004, 3, 15)},  // 366: 29 Feb 2004 ahead
      {"lastyear", packed(2000, 1, 15), packed(1999, 1, 15)},  // 365
      {"lastyear", packed(2000, 3, 15), packed(1999, 3, 15)},  // 366: 29 Feb 2000 behind
      {"lastyear", packed(2001, 2, 15), packed(2000, 2, 15)},  // 366
      {"to", k15Mar1999, 0},
      {"someday", k15Mar1999, 0},
  };
  for (auto c : cases) EXPECT_EQ(parseDate(c.text, true, 2000, c.today), c.want) << c.text;
}

// dayFirst decides only where both readings are possible: 4/5/98 is 4 May or 5 April, but 13/5/98
// is 13 May either way, since there is no month 13.
TEST(DateParse, NumbersAndOrders) {
  // Digit strings are cut by length. 50498 reads like 050498, with the leading zero left out.
  // Eight digits starting with a plausible year read year, month, day whatever dayFirst says;
  // 05041998 follows the flag. 67536 is 2000 + 65536, so a year cut to 16 bits would pass as 2000.
  struct { const char* text; bool dayFirst; unsigned pivot; PackedDate want; } cases[] = {
      {"4/5/98", true, 2000, packed(1998, 5, 4)},
      {"4/5/98", false, 2000, packed(1998, 4, 5)},
      {"13/5/98", true, 2000, packed(1998, 5, 13)},
      {"13/5/98", false, 2000, packed(1998, 5, 13)},
      {"98/5/13", true, 2000, packed(1998, 5, 13)},
      {"98/5/13", false, 2000, packed(1998, 5, 13)},
      {"31/2/99", true, 2000, 0},  // not a date
      {"1/1/999", true, 2000, 0},  // year below 1000
      {"1/1/5001", true, 2000, 0},
      {"1/1/00", true, 2000, packed(2000, 1, 1)},
      {"1/1/00", true, 1900, packed(1900, 1, 1)},
      {"1/1/1/1", true, 2000, 0},
      {"12 31 99 00", false, 2000, 0},  // four numbers
      {"1/1", true, 2000, 0},
      {"1/2/3/4/5/6", true, 2000, 0},
      {"050498", true, 2000, packed(1998, 4, 5)},
      {"050498", false, 2000, packed(1998, 5, 4)},
      {"50498", true, 2000, packed(1998, 4, 5)},
      {"981231", true, 2000, packed(1998, 12, 31)},  // year first when the pairs fit no other way
      {"19980405", true, 2000, packed(1998, 4, 5)},
      {"19980405", false, 2000, packed(1998, 4, 5)},
      {"05041998", true, 2000, packed(1998, 4, 5)},
      {"05041998", false, 2000, packed(1998, 5, 4)},
      {"01010098", true, 2000, 0},  // a four-digit year is taken as written: 98
      {"1998045", true, 2000, 0},   // seven digits
      {"1234", true, 2000, 0},
      {"999999", true, 2000, 0},
      {"1/1/99999999999999999999999999", true, 2000, 0},  // no overflow into a valid year
      {"1/1/67536", true, 2000, 0},                       // 2000 + 65536 must not wrap
  };
  for (auto c : cases) {
    EXPECT_EQ(parseDate(c.text, c.dayFirst, c.pivot, k15Mar1999), c.want)
        << c.text << (c.dayFirst ? " day first" : " month first") << " pivot " << c.pivot;
  }
}

TEST(DateParse, MonthNames) {
  // With pivot 2000 the century changes between 50, read as 2050, and 51, read as 1951; with pivot
  // 1900 both 49 and 51 fall in the 1900s. A short month name that fits several months takes the
  // earliest, so "Ma" is March and "Ju" is June.
  struct { const char* text; unsigned pivot; PackedDate want; } cases[] = {
      {"5 Jan 49", 2000, packed(2049, 1, 5)},
      {"5 Jan 49", 1900, packed(1949, 1, 5)},
      {"5 Jan 51", 2000, packed(1951, 1, 5)},
      {"5 Jan 51", 1900, packed(1951, 1, 5)},
      {"5 Jan 50", 2000, packed(2050, 1, 5)},
      {"Jan 5, 1998", 2000, packed(1998, 1, 5)},
      {"5-JAN-1998", 2000, packed(1998, 1, 5)},
      {"5JAN1998", 2000, packed(1998, 1, 5)},
      {"Monday January 5 1998", 2000, packed(1998, 1, 5)},
      {"MONDAY, JANUARY 5, 1998", 2000, packed(1998, 1, 5)},
      {"Xyz January 5 1998", 2000, packed(1998, 1, 5)},  // any leading word is dropped
      {"5 Monday January 1998", 2000, 0},                // a leading number is not
      {"5 1998 Jan", 2000, 0},
      {"98 JAN 5", 2000, packed(1998, 1, 5)},
      {"1998 Jan 40", 2000, 0},
      {"Sept 30 2000", 2000, packed(2000, 9, 30)},
      {"September 30 2000", 2000, packed(2000, 9, 30)},
      {"se 30 2000", 2000, packed(2000, 9, 30)},
      {"Mar 1 2000", 2000, packed(2000, 3, 1)},
      {"May 1 2000", 2000, packed(2000, 5, 1)},
      {"Ma 1 2000", 2000, packed(2000, 3, 1)},
      {"Jun 1 2000", 2000, packed(2000, 6, 1)},
      {"Jul 1 2000", 2000, packed(2000, 7, 1)},
      {"Ju 1 2000", 2000, packed(2000, 6, 1)},
      {"Feb 29 2000", 2000, packed(2000, 2, 29)},
      {"Feb 29 1999", 2000, 0},
      {"Aug 1 2000", 2000, packed(2000, 8, 1)},
      {"Dec 31 4999", 2000, packed(4999, 12, 31)},
      {"Zzz 1 2000", 2000, 0},
      {"Jan Feb 2000", 2000, 0},
  };
  // Every row runs with both orders, because a named month leaves no doubt about which number is
  // the day.
  for (auto c : cases) {
    EXPECT_EQ(parseDate(c.text, true, c.pivot, k15Mar1999), c.want) << c.text << " pivot " << c.pivot;
    EXPECT_EQ(parseDate(c.text, false, c.pivot, k15Mar1999), c.want) << c.text << " month first";
  }
}

TEST(Decodat, RewritesTheTextOnlyOnSuccess) {
  // The result replaces the input in the same buffer, so the buffer must be sized for the output:
  // 7 bytes of "5jan98" grow to 16 for "January 5, 1998".
  char text[32] = "5jan98";
  EXPECT_EQ(decodat(text, 1, 1900), packed(1998, 1, 5));
  EXPECT_STREQ(text, "January 5, 1998");

  std::strcpy(text, "31/2/99");
  EXPECT_EQ(decodat(text, 1, 2000), 0u);
  EXPECT_STREQ(text, "31/2/99");

  // With a four-digit year this is the longest standard form, 18 characters and the terminator.
  std::strcpy(text, "30/9/2000");
  EXPECT_EQ(decodat(text, 1, 2000), packed(2000, 9, 30));
  EXPECT_STREQ(text, "September 30, 2000");

  EXPECT_EQ(decodat(nullptr, 1, 2000), 0u);
}

TEST(Decodat, KeywordsUseTheOverride) {
  // decodat takes no today argument, so the variable must be set before the call. It stays set for
  // the rest of the process.
  setenv("PENSIRO_TODAY", "1999-03-15", 1);
  char text[32] = "LastMonth";
  EXPECT_EQ(decodat(text, 0, 2000), packed(1999, 2, 15));
  EXPECT_STREQ(text, "February 15, 1999");
}

}  // namespace
