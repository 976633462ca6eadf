/*
 * Checks how locale facts become the national settings and how a user's own file is laid over
 * them. The facts pass through nationalSettingsFrom into zero-terminated values by key; a profile
 * from openUserProfile answers from the file first and from the locale second, and
 * nationalDayFirst reads the date order out of that profile. Two tests change environment
 * variables of the whole process, so they put back or clear what they set before they end.
 */
#include "platform/services/user_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;
using testing::writeText;

// Checks the closing zero and strips it, so the tables can hold ordinary strings. An absent key
// gets a marker text, which keeps it distinct from a value that is present but empty.
std::string textOf(const std::map<std::string, Bytes>& m, const std::string& key) {
  auto it = m.find(key);
  if (it == m.end()) return "<missing>";
  EXPECT_FALSE(it->second.empty());
  EXPECT_EQ(it->second.back(), 0) << key << " must be zero-terminated";
  return std::string(it->second.begin(), it->second.end() - 1);
}

struct LocaleCase {
  const char* name;
  LocaleFacts facts;
  const char* sCurrency;
  const char* iCurrency;
  const char* iDigits;
  const char* iDate;
  const char* sDate;
  const char* iTime;
};

// Facts as glibc's locales give them (locale -k LC_MONETARY LC_TIME).
TEST(NationalSettings, FromLocaleFacts) {
  // iCurrency follows the two numbers after the digit count: 1,0 gives "0", 1,1 gives "2" and 0,1
  // gives "3". iDate follows the order of the date format: month first "0", day first "1", year
  // first "2", with %F counting as year first. sDate is whatever stands between the first two
  // fields, even a multi-byte character. iTime is "0" for the 12-hour %r and "1" for the %H, %T
  // and %R formats. The C row's empty symbol and -1 values leave the money keys out altogether.
  const LocaleCase cases[] = {
      {"en_US", {"$", ".", ",", 2, 1, 0, "%m/%d/%Y", "%r", "AM", "PM"}, "$", "0", "2", "0", "/", "0"},
      {"de_DE", {"\xE2\x82\xAC", ",", ".", 2, 0, 1, "%d.%m.%Y", "%T", "", ""}, "\xE2\x82\xAC", "3", "2", "1", ".", "1"},
      {"fr_CA", {"$", ",", " ", 2, 0, 1, "%Y-%m-%d", "%H:%M:%S", "", ""}, "$", "3", "2", "2", "-", "1"},
      {"en_GB", {"\xC2\xA3", ".", ",", 2, 1, 0, "%d/%m/%y", "%T", "am", "pm"}, "\xC2\xA3", "0", "2", "1", "/", "1"},
      {"nl_NL", {"\xE2\x82\xAC", ",", " ", 2, 1, 1, "%d-%m-%y", "%T", "", ""}, "\xE2\x82\xAC", "2", "2", "1", "-", "1"},
      {"ja_JP", {"\xEF\xBF\xA5", ".", ",", 0, 1, 0, "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82", "", ""},
       "\xEF\xBF\xA5", "0", "0", "2", "\xE5\xB9\xB4", "1"},
      {"iso %F", {"kr", ",", ".", 2, 0, 1, "%F", "%R", "", ""}, "kr", "3", "2", "2", "-", "1"},
      {"C", {"", "", "", -1, -1, -1, "%m/%d/%y", "%H:%M:%S", "AM", "PM"}, "<missing>", "<missing>", "<missing>", "0", "/", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = nationalSettingsFrom(c.facts);
    EXPECT_EQ(textOf(m, "sCurrency"), c.sCurrency);
    EXPECT_EQ(textOf(m, "iCurrency"), c.iCurrency);
    EXPECT_EQ(textOf(m, "iDigits"), c.iDigits);
    EXPECT_EQ(textOf(m, "iDate"), c.iDate);
    EXPECT_EQ(textOf(m, "sDate"), c.sDate);
    EXPECT_EQ(textOf(m, "iTime"), c.iTime);
  }
  const auto us = nationalSettingsFrom(cases[0].facts);
  EXPECT_EQ(textOf(us, "sThousand"), ",");
  EXPECT_EQ(textOf(us, "sDecimal"), ".");
  EXPECT_EQ(textOf(us, "iLzero"), "1");
  EXPECT_EQ(textOf(us, "sTime"), ":");
  EXPECT_EQ(textOf(us, "s1159"), "AM");
  EXPECT_EQ(textOf(us, "s2359"), "PM");
}

TEST(NationalSettings, TheCLocaleHasNoCurrency) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "C", 1);
  const LocaleFacts f = readLocaleFacts();
  // Restored before the checks; a variable that was not set is removed again rather than left set
  // to empty.
  if (saved) ::setenv("LC_ALL", keep.c_str(), 1); else ::unsetenv("LC_ALL");
  EXPECT_EQ(f.currencySymbol, "");
  EXPECT_EQ(f.fracDigits, -1);
  EXPECT_EQ(f.dateFormat, "%m/%d/%y");
}

TEST(NationalSettings, TheUserFileOverridesTheLocaleKeyByKey) {
  TempDir dir;
  const auto file = dir / "user.ini";
  writeText(file, "[PM_National]\niDigits=3\nsCurrency=CHF\n[Other]\nx=1\n");
  const LocaleFacts de{"\xE2\x82\xAC", ",", ".", 2, 0, 1, "%d.%m.%Y", "%T", "", ""};
  std::error_code ec;
  auto p = openUserProfile(file, de, ec);
  ASSERT_TRUE(p) << ec.message();

  // The filler shows the exact extent of the copy: the file's 3 comes back as two bytes, the digit
  // and its zero, although the file itself holds no zero.
  char digits[6] = {'#', '#', '#', '#', '#', '#'};
  EXPECT_EQ(p->queryData(kNationalApp, "iDigits", digits, sizeof digits), 2u);
  EXPECT_STREQ(digits, "3") << "a typed value reads back zero-terminated";
  EXPECT_EQ(p->queryString(kNationalApp, "sCurrency"), "CHF");
  EXPECT_EQ(p->queryString(kNationalApp, "iCurrency"), "3") << "from the locale";
  EXPECT_EQ(p->queryString(kNationalApp, "iDate"), "1");
  // A key that neither the file nor the locale supplies has no size at all, which differs from a
  // size of zero.
  EXPECT_FALSE(p->querySize(kNationalApp, "sNoSuchKey"));
  EXPECT_EQ(p->queryString("Other", "x"), "1");

  // Writing one key leaves the locale's values out of the file.
  ASSERT_FALSE(p->writeString(kNationalApp, "iLzero", "0"));
  // Reads the file itself, since a query would still answer iCurrency from the locale and hide
  // whether it had been written.
  const std::string text = testing::readText(file);
  EXPECT_NE(text.find("iLzero=0"), std::string::npos);
  EXPECT_EQ(text.find("iCurrency"), std::string::npos);
}

// What the program and the tools take from the one reader: the money digits a money text
// can show (0-8; anything else is left to the default "2") and the date order, month first
// only when "iDate" says "0" (a year-first or unknown order reads day first).
TEST(NationalSettings, DigitsAndDateOrderFromLocaleAndOverrides) {
  struct Case {
    const char* name;
    int fracDigits;
    const char* dateFormat;
    const char* file;  // the user's [PM_National] lines
    const char* iDigits;
    bool dayFirst;
  };
  const Case cases[] = {
      {"en_US", 2, "%m/%d/%Y", "", "2", false},
      {"en_GB", 2, "%d/%m/%y", "", "2", true},
      {"ISO order", 2, "%Y-%m-%d", "", "2", true},
      {"month names", 0, "%e %b %Y", "", "0", true},
      {"no order found", 2, "%x", "", "2", true},
      {"eight decimals", 8, "%m/%d/%y", "", "8", false},
      {"nine decimals", 9, "%m/%d/%y", "", "<missing>", false},
      {"no digits", -1, "%m/%d/%y", "", "<missing>", false},
      {"file over locale", 2, "%m/%d/%Y", "iDigits=3\niDate=1\n", "3", true},
      {"file picks month first", 2, "%d.%m.%Y", "iDate=0\n", "2", false},
      {"file's own text", 2, "%d.%m.%Y", "iDigits=9\niDate=2\n", "9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so no file from an earlier case can supply a key.
    TempDir dir;
    const auto file = dir / "user.ini";
    writeText(file, std::string("[PM_National]\n") + c.file);
    LocaleFacts facts{"$", ".", ",", c.fracDigits, 1, 0, c.dateFormat, "%T", "", ""};
    std::error_code ec;
    auto p = openUserProfile(file, facts, ec);
    ASSERT_TRUE(p) << ec.message();
    // The digit range binds the locale only: nine decimals from the locale leave the key out,
    // while iDigits=9 in the user's file comes back as written.
    EXPECT_EQ(p->queryString(kNationalApp, "iDigits").value_or("<missing>"), c.iDigits);
    EXPECT_EQ(nationalDayFirst(p.get()), c.dayFirst);
  }
  // Callers may pass no profile and still get an order, day first.
  EXPECT_TRUE(nationalDayFirst(nullptr));
}

// Each step removes the stronger source to reach the next: the program's own variable names the
// file outright, then XDG_CONFIG_HOME and then HOME supply only the folder it lies under.
TEST(NationalSettings, UserProfilePathFollowsTheEnvironment) {
  ::setenv("ORVELLO_USER_INI", "/x/u.ini", 1);
  EXPECT_EQ(userProfilePath(), "/x/u.ini");
  ::unsetenv("ORVELLO_USER_INI");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(userProfilePath(), "/cfg/orvello/user.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(userProfilePath(), "/home/ann/.config/orvello/user.ini");
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace platform
