// The clock as an object that is handed to whoever needs the time, so that a run can be
// given a fixed "today" (PENSIRO_TODAY=YYYY-MM-DD) and tests can give any moment. The
// program makes one with clockFromEnvironment() and passes it down (AppContext::clock).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "calendar/calendar_types.h"

namespace platform {

using PackedDate = orv::calendar::PackedDate;

struct CalendarDate {
  int year = 0, month = 0, day = 0;
  bool operator==(const CalendarDate&) const = default;
};

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  int weekday = 0;  // 0 = Sunday
  CalendarDate date() const { return {year, month, day}; }
  PackedDate packedDate() const {
    return orv::calendar::pack(static_cast<unsigned>(year), static_cast<unsigned>(month), static_cast<unsigned>(day));
  }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;  // local date and time
  PackedDate today() const { return now().packedDate(); }
};

// Local time; with a date given, that date stands for today and the time of day runs on.
class SystemClock final : public Clock {
 public:
  explicit SystemClock(std::optional<PackedDate> today = std::nullopt) : today_(today) {}
  DateTime now() const override;

 private:
  std::optional<PackedDate> today_;
};

// Always the same moment, until set again.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime moment) : moment_(moment) {}
  DateTime now() const override { return moment_; }
  void set(DateTime moment) { moment_ = moment; }

 private:
  DateTime moment_;
};

// The system clock, with PENSIRO_TODAY's date when it is set (the calendar library's rule:
// YYYY-MM-DD of 1583 to 4999). A value that is not such a date is ignored and described in
// *problem (when given), so the caller can tell the user.
std::unique_ptr<Clock> clockFromEnvironment(std::string* problem = nullptr);

}  // namespace platform
