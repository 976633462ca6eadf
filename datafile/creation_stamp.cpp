/*
 * Converts between calendar dates and the 16-bit day and time counts of a stamp, using day
 * arithmetic from a fixed epoch.
 */
#include "datafile/creation_stamp.h"

#include <chrono>
#include <ctime>

#include "calendar/today.h"

namespace datafile {
namespace {
using namespace std::chrono;
constexpr sys_days kEpoch = sys_days(year{1980} / January / 1);
}  // namespace

CreationStamp makeCreationStamp(int y, int m, int d, int hh, int mm, int ss) {
  CreationStamp s;
  const sys_days day = sys_days(year{y} / month{static_cast<unsigned>(m)} / d);
  const long days = (day - kEpoch).count();
  // Clamping keeps the cast from wrapping; the last day that fits, 65535, is 6 June 2159.
  s.usDate = static_cast<std::uint16_t>(days < 0 ? 0 : days > 65535 ? 65535 : days);
  // 10:15:21 gives 18000 + 450 + 10 = 18460; the odd second is lost.
  s.usTime = static_cast<std::uint16_t>(hh * 1800 + mm * 30 + ss / 2);
  return s;
}

CreationStamp currentCreationStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  int y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
  // Only the date is replaced; the time of day still comes from the clock.
  if (const auto today = orv::calendar::readTodayOverride().date) {
    y = static_cast<int>(orv::calendar::packedYear(*today));
    m = static_cast<int>(orv::calendar::packedMonth(*today));
    d = static_cast<int>(orv::calendar::packedDay(*today));
  }
  // A leap second would turn 23:59:60 into 43200, one unit past the end of the day.
  return makeCreationStamp(y, m, d, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

void stampDate(std::uint16_t usDate, int& y, int& m, int& d) {
  const year_month_day ymd(kEpoch + days{usDate});
  y = static_cast<int>(ymd.year());
  m = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

}  // namespace datafile
