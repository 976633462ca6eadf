/*
 * Reads a typed date by splitting it into runs of digits and letters and choosing a reader by how
 * many runs there are. A lone word is an offset from today, a lone number is cut into pairs, and
 * three runs are day, month and year in some order. The readers only propose a date; parseDate
 * checks each proposal in one place before packing it, and returns 0 for anything it can't accept.
 */
#include "calendar/date_parse.h"

#include <cstdint>

#include "calendar/date_forms.h"
#include "calendar/day_number.h"

namespace orv::calendar {
namespace {

// One more than the longest accepted form, so a text with too many runs reaches a count of 5 and
// is refused.
constexpr int kMaxTokens = 5;
// Digit runs longer than this saturate; no date needs more and the value cannot overflow.
constexpr std::int64_t kSaturated = 999999999;

// The text is a view into the caller's string, so a token must not outlive it.
struct Token {
  bool numeric = false;
  std::int64_t value = 0;  // numeric tokens
  std::string_view text;   // as typed; compared in upper case
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Any other character merely separates runs, and a change between digits and letters also starts a
// new one: "5JAN98" and "5-Jan-98" both give 5, JAN, 98. Signs are dropped, so values are never
// negative.
int tokenize(std::string_view text, Token (&tokens)[kMaxTokens]) {
  int count = 0;
  std::size_t i = 0;
  while (i < text.size() && count < kMaxTokens) {
    char c = text[i];
    if (!isDigit(c) && !isLetter(c)) {
      ++i;
      continue;
    }
    bool numeric = isDigit(c);
    std::size_t start = i;
    while (i < text.size() && (numeric ? isDigit(text[i]) : isLetter(text[i]))) ++i;
    Token& t = tokens[count++];
    t.numeric = numeric;
    t.text = text.substr(start, i - start);
    if (numeric) {
      for (char d : t.text) {
        t.value = t.value * 10 + (d - '0');
        if (t.value > kSaturated) {
          t.value = kSaturated;
          break;
        }
      }
    }
  }
  return count;
}

// The prefix must be given in upper case, since only the token's letters are converted. Longer
// words match too: "tomorrow" begins with TOM.
bool startsWith(const Token& t, std::string_view prefix) {
  if (t.text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (upper(t.text[i]) != prefix[i]) return false;
  }
  return true;
}

// Holds a proposed date; found says only that a reader recognised the layout, not that the date
// exists.
struct Ymd {
  std::int64_t year = 0, month = 0, day = 0;
  bool found = false;
};

Ymd ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return {y, m, d, true}; }

bool inRange(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

// Years from 100 up are kept. Below that, 51 becomes 1951 and 50 becomes 2050, unless pivotYear is
// 1900, which puts all of them in the 1900s.
std::int64_t completeYear(std::int64_t y, unsigned pivotYear) {
  if (y >= 100) return y;
  return (pivotYear == 1900 || y > 50) ? 1900 + y : 2000 + y;
}

// Returns days to add to today, with known telling a real 0 (today) from an unrecognised word. The
// two-part keywords must be typed as one word, because "next week" makes two tokens and parseDate
// refuses that count.
std::int64_t keywordOffset(const Token& t, PackedDate today, bool& known) {
  unsigned month = packedMonth(today), year = packedYear(today);
  bool early = month <= 2;  // the year's leap day still lies ahead
  known = true;
  if (startsWith(t, "TOD")) return 0;
  if (startsWith(t, "YES")) return -1;
  if (startsWith(t, "TOM")) return 1;
  if (startsWith(t, "NEXTW")) return 7;
  if (startsWith(t, "LASTW")) return -7;
  // Adding the length of the current month lands on the same day of the next one, except where
  // that month is too short: 31 January 2001 plus 31 days is 3 March.
  if (startsWith(t, "NEXTM")) return daysInMonth(month, year);
  if (startsWith(t, "LASTM")) return -static_cast<std::int64_t>(daysInLastMonth(month, year));
  // The extra day is added when a 29 February lies in between. From 10 January 2000 that is this
  // year's, from 1 March 1999 next year's; both need 366 days.
  if (startsWith(t, "NEXTY")) return 365 + (isLeapYear(early ? year : year + 1) ? 1 : 0);
  if (startsWith(t, "LASTY")) return -365 - (isLeapYear(early ? year - 1 : year) ? 1 : 0);
  known = false;
  return 0;
}

// Five or six digits: three pairs; eight digits: four pairs with a four-digit year.
Ymd digitString(const Token& t, bool dayFirst, unsigned pivotYear) {
  std::int64_t v = t.value;
  // The typed length decides, not the value, so the leading zero of "010598" counts although the
  // value is 10598.
  if (t.text.size() == 5 || t.text.size() == 6) {
    std::int64_t p = v / 10000, q = v / 100 % 100, r = v % 100;
    bool dmy = inRange(p, 1, 31) && inRange(q, 1, 12);
    bool mdy = inRange(q, 1, 31) && inRange(p, 1, 12);
    std::int64_t year = completeYear(r, pivotYear);
    // The caller's preferred order is tried first, then the other, then year first. Without
    // dayFirst, 130598 fails as month 13 and is read as 13 May 1998, while 981231 fits neither
    // order and becomes 31 December 1998.
    if (dayFirst ? dmy : mdy) return dayFirst ? ymd(year, q, p) : ymd(year, p, q);
    if (dayFirst ? mdy : dmy) return dayFirst ? ymd(year, p, q) : ymd(year, q, p);
    if (inRange(q, 1, 12) && inRange(r, 1, 31)) return ymd(completeYear(p, pivotYear), q, r);
    return {};
  }
  if (t.text.size() == 8) {
    std::int64_t p = v / 1000000, q = v / 10000 % 100, r = v / 100 % 100, s = v % 100;
    bool dmy = inRange(p, 1, 31) && inRange(q, 1, 12);
    bool mdy = inRange(q, 1, 31) && inRange(p, 1, 12);
    // Here the last two pairs form the year: 01051998 gives 100 * 19 + 98 = 1998.
    std::int64_t year = 100 * r + s;
    if (dayFirst ? dmy : mdy) return dayFirst ? ymd(year, q, p) : ymd(year, p, q);
    if (dayFirst ? mdy : dmy) return dayFirst ? ymd(year, p, q) : ymd(year, q, p);
    if (inRange(r, 1, 12) && inRange(s, 1, 31)) return ymd(100 * p + q, r, s);
  }
  return {};
}

// Uses the same order of attempts as digitString, so 5/1/98 is 5 January with dayFirst and 1 May
// without, and 1998-1-5 is read year first.
Ymd threeNumbers(std::int64_t x, std::int64_t y, std::int64_t z, bool dayFirst,
                 unsigned pivotYear) {
  bool dmy = inRange(x, 1, 31) && inRange(y, 1, 12);
  bool mdy = inRange(x, 1, 12) && inRange(y, 1, 31);
  if (dayFirst ? dmy : mdy) {
    return dayFirst ? ymd(completeYear(z, pivotYear), y, x) : ymd(completeYear(z, pivotYear), x, y);
  }
  if (dayFirst ? mdy : dmy) {
    return dayFirst ? ymd(completeYear(z, pivotYear), x, y) : ymd(completeYear(z, pivotYear), y, x);
  }
  if (inRange(y, 1, 12) && inRange(z, 1, 31)) return ymd(completeYear(x, pivotYear), y, z);
  return {};
}

// The first three letters, cut to two unless they hold "MA" or "JU", looked up in the
// month abbreviations: SEPT, SEPTEMBER and SE are September; MAR/MAY and JUN/JUL differ
// by their third letter.
std::int64_t monthFromWord(const Token& t) {
  static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  char key[3];
  std::size_t n = t.text.size() < 3 ? t.text.size() : 3;
  for (std::size_t i = 0; i < n; ++i) key[i] = upper(t.text[i]);
  std::string_view k(key, n);
  if (k.find("MA") == std::string_view::npos && k.find("JU") == std::string_view::npos && n > 2) {
    k = k.substr(0, 2);
  }
  std::size_t pos = kMonths.find(k);
  // "Sept" is cut to "SE", found at position 24, and 24 / 3 + 1 gives 9. Zero means no match.
  return pos == std::string_view::npos ? 0 : static_cast<std::int64_t>(pos / 3 + 1);
}

Ymd threeTokens(const Token* t, bool dayFirst, unsigned pivotYear) {
  // Exactly one word is allowed beside two numbers, and it must be first or in the middle; a month
  // in third place is not recognised.
  int digits = t[0].numeric + t[1].numeric + t[2].numeric;
  if (digits == 3) return threeNumbers(t[0].value, t[1].value, t[2].value, dayFirst, pivotYear);
  if (digits != 2) return {};
  if (!t[0].numeric) {  // JAN 5 98
    std::int64_t month = monthFromWord(t[0]);
    if (month == 0) return {};
    return ymd(completeYear(t[2].value, pivotYear), month, t[1].value);
  }
  if (!t[1].numeric) {  // 5 JAN 98 or 98 JAN 5
    std::int64_t month = monthFromWord(t[1]);
    if (month == 0) return {};
    std::int64_t p = t[0].value, q = t[2].value;
    // The first number is taken as the day whenever it can be one, so "5 JAN 12" is 5 January
    // 2012, and only something like "98 JAN 5" is read year first.
    if (inRange(p, 1, 31)) return ymd(completeYear(q, pivotYear), month, p);
    if (inRange(q, 1, 31)) return ymd(completeYear(p, pivotYear), month, q);
  }
  return {};
}

}  // namespace

PackedDate parseDate(std::string_view text, bool dayFirst, unsigned pivotYear, PackedDate today) {
  Token tokens[kMaxTokens];
  int count = tokenize(text, tokens);
  Ymd date;
  if (count == 1 && !tokens[0].numeric) {
    bool known = false;
    std::int64_t offset = keywordOffset(tokens[0], today, known);
    if (!known) return 0;
    // If the offset leads outside the packable years, p is 0 and its year fails the range check
    // below.
    PackedDate p = packedFromDayNumber(dayNumberOf(today) + offset);
    date = ymd(packedYear(p), packedMonth(p), packedDay(p));
  } else if (count == 1) {
    date = digitString(tokens[0], dayFirst, pivotYear);
  } else if (count == 3) {
    date = threeTokens(tokens, dayFirst, pivotYear);
  } else if (count == 4 && !tokens[0].numeric) {
    // The dropped word is not compared with the date's actual weekday.
    date = threeTokens(tokens + 1, dayFirst, pivotYear);  // weekday name dropped
  }
  // These bounds come before the casts and pack, so saturated or oversized numbers can't be
  // truncated into a plausible date.
  if (!date.found || date.year < 1000 || date.year > 5000 || date.month < 1 || date.month > 12 ||
      date.day < 1 || date.day > 31) {
    return 0;
  }
  unsigned d = static_cast<unsigned>(date.day), m = static_cast<unsigned>(date.month),
           y = static_cast<unsigned>(date.year);
  // The 1 to 31 test still lets 31 April through; the length of the month is left to validDate.
  if (validDate(d, m, y) == 0) return 0;
  return pack(y, m, d);
}

}  // namespace orv::calendar
