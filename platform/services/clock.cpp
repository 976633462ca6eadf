#include "platform/services/clock.h"

#include <sys/time.h>

#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool isValidDate(CalendarDate d) {
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= daysInMonth(d.year, d.month);
}

int weekdayOf(CalendarDate d) {
  // Days from 1970-01-01 (a Thursday), by the civil-from-days inverse.
  const int y = d.year - (d.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (d.month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + d.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = static_cast<long>(era) * 146097 + doe - 719468;
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::optional<CalendarDate> parseTodayOverride(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t len) {
    int v = 0;
    for (std::size_t i = from; i < from + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const CalendarDate d{number(0, 4), number(5, 2), number(8, 2)};
  if (!isValidDate(d)) return std::nullopt;
  return d;
}

DateTime SystemClock::now() const {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  std::tm local{};
  const std::time_t secs = tv.tv_sec;
  ::localtime_r(&secs, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hours = local.tm_hour;
  t.minutes = local.tm_min;
  t.seconds = local.tm_sec;
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  t.weekday = local.tm_wday;
  if (today_) {
    t.year = today_->year;
    t.month = today_->month;
    t.day = today_->day;
    t.weekday = weekdayOf(*today_);
  }
  return t;
}

std::unique_ptr<Clock> clockFromEnvironment(std::string* problem) {
  const char* env = std::getenv("PENSIRO_TODAY");
  if (!env || !*env) return std::make_unique<SystemClock>();
  auto date = parseTodayOverride(env);
  if (!date && problem)
    *problem = std::string("PENSIRO_TODAY=") + env +
               " is not a date of the form YYYY-MM-DD; the system date is used.";
  return std::make_unique<SystemClock>(date);
}

}  // namespace platform
