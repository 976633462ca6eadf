/*
 * Reads the system's local time and lays a fixed date over it when the clock was given one. The
 * environment is consulted once, when clockFromEnvironment() builds the clock.
 */
#include "platform/services/clock.h"

#include <sys/time.h>

#include <ctime>

#include "calendar/date_forms.h"
#include "calendar/today.h"

namespace platform {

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
  // Cut, not rounded, so it stays within 0 to 99: 987654 microseconds give 98.
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  t.weekday = local.tm_wday;
  // The weekday is replaced too, or it would belong to the real date.
  if (today_) {
    t.year = static_cast<int>(orv::calendar::packedYear(*today_));
    t.month = static_cast<int>(orv::calendar::packedMonth(*today_));
    t.day = static_cast<int>(orv::calendar::packedDay(*today_));
    t.weekday = static_cast<int>(orv::calendar::weekdayOfPacked(*today_));
  }
  return t;
}

std::unique_ptr<Clock> clockFromEnvironment(std::string* problem) {
  const orv::calendar::TodayOverride over = orv::calendar::readTodayOverride();
  // An empty text reports nothing, and *problem is then left untouched.
  if (!over.text.empty() && !over.date && problem)
    *problem = "PENSIRO_TODAY=" + over.text +
               " is not a date of 1583 to 4999 written YYYY-MM-DD; the system date is used.";
  return std::make_unique<SystemClock>(over.date);
}

}  // namespace platform
