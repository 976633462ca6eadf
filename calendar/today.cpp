/*
 * Decides which date counts as today: a well-formed PENSIRO_TODAY wins, and otherwise the system
 * clock's local date is used. The variable is read afresh on each call, so a change to it takes
 * effect at once.
 */
#include "calendar/today.h"

#include <cstdlib>
#include <ctime>

#include "calendar/day_number.h"

namespace orv::calendar {

std::optional<PackedDate> parseIsoDate(const char* text) {
  if (text == nullptr) return std::nullopt;
  auto digits = [&](int from, int count) {
    int v = 0;
    for (int i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  // Checked one position at a time, so a short text stops at its terminator.
  for (int i = 0; i < 10; ++i) {
    if (text[i] == '\0') return std::nullopt;
  }
  // The loop has shown that ten characters exist, so index 10 can be read. It must be the
  // terminator, which refuses "2024-05-01 " with its trailing blank.
  if (text[4] != '-' || text[7] != '-' || text[10] != '\0') return std::nullopt;
  int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  // A non-digit in the year makes y -1, which the lower bound also catches.
  if (y < 1583 || y > 4999 || m < 0 || d < 0) return std::nullopt;
  if (validDate(static_cast<unsigned>(d), static_cast<unsigned>(m), static_cast<unsigned>(y)) == 0) {
    return std::nullopt;
  }
  return pack(static_cast<unsigned>(y), static_cast<unsigned>(m), static_cast<unsigned>(d));
}

TodayOverride readTodayOverride() {
  TodayOverride o;
  if (const char* env = std::getenv("PENSIRO_TODAY")) {
    o.text = env;
    o.date = parseIsoDate(env);
  }
  return o;
}

PackedDate readToday() {
  if (auto over = readTodayOverride().date) return *over;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so May 2024 arrives as 124 and 4.
  return pack(static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
              static_cast<unsigned>(local.tm_mday));
}

}  // namespace orv::calendar
