// Window message names; the groups of 16 numbers that hold names are 0-127, 160-207,
// 1040-1071, 3840-3855 and 4080-4111: inside them an unnamed number is empty, outside
// them the label is the numbered text.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

// The longest numbered label is "Window Message: ", 16 characters, plus the ten digits of
// 4294967295; with the terminator that is 27 bytes of the 28. The function must also return the
// buffer it was given.
std::string label(uint32_t msg) {
  char buf[28];
  char* got = GetMsgLabel(msg, buf);
  EXPECT_EQ(got, buf);
  return buf;
}

TEST(MsgLabel, NamesEmptiesAndNumbers) {
  struct { uint32_t msg; const char* want; } cases[] = {
      {0, "WM_NULL"},          {1, "WM_CREATE"},           {35, "WM_PAINT"},
      {122, "WM_CHAR"},        {124, "WM_JOURNALNOTIFY"},  {160, "WM_DDE_INITIATE"},
      {175, "WM_DDE_LAST"},    {207, "WM_DBCSLAST"},       {1041, "WM_BUTTON1MOTIONSTART"},
      {1064, "WM_ENDSELECT"},  {3840, "WM_HELPBASE"},      {4095, "WM_HELPTOP"},
      {4096, "WM_USER"},       {3, ""},                    {14, ""},
      {127, ""},               {200, ""},                  {1071, ""},
      {3855, ""},              {4111, ""},                 {4080, ""},
      {144, "Window Message:  144"},
      {128, "Window Message:  128"},
      {5000, "Window Message: 5000"},
      {4112, "Window Message: 4112"},
      {7, "WM_SIZE"},
      {4294967295u, "Window Message: 4294967295"},
  };
  for (auto c : cases) EXPECT_EQ(label(c.msg), c.want) << c.msg;
}

// Repeats the library's groups by hand, so a change to them there must be made here too. Together
// they cover 256 numbers.
bool inNamedGroup(uint32_t m) {
  return m <= 127 || (m >= 160 && m <= 207) || (m >= 1040 && m <= 1071) ||
         (m >= 3840 && m <= 3855) || (m >= 4080 && m <= 4111);
}

TEST(MsgLabel, EveryNumberUpTo5000) {
  int named = 0;
  // 5000 lies past the last group, which ends at 4111, so both sides of every group's edges are
  // visited.
  for (uint32_t m = 0; m <= 5000; ++m) {
    std::string got = label(m);
    if (inNamedGroup(m)) {
      ASSERT_TRUE(got.empty() || got.rfind("WM_", 0) == 0) << m << ": " << got;
      named += !got.empty();
    } else {
      char want[32];
      std::snprintf(want, sizeof want, "Window Message: %4u", m);
      ASSERT_EQ(got, want);
    }
  }
  // An empty label passes the check inside the groups, so a lost name would go unnoticed there;
  // this total catches it.
  EXPECT_EQ(named, 133);
}

}  // namespace
