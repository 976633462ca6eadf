// Moving along a payment schedule: period k starts k periods after the start date.
#pragma once
#include "valuation_enums.h"
#include "valuation_types.h"

namespace orv::valuation {

// The date d, with its day lowered until the date is valid (31 April -> 30 April).
PackedDate clampDate(unsigned day, unsigned month, unsigned year);

// d plus n days, by day numbers.
PackedDate addDays(PackedDate d, long n);

// The date n >= 0 periods after start.
PackedDate AddPeriods(PackedDate start, Frequency frequency, long n);

// The payment date of the period starting at periodStart: the start itself (timing 0,
// or daily payments), its middle (timing 1) or its end (timing 2).
PackedDate PaymentDate(PackedDate periodStart, Frequency frequency, PaymentTiming timing);

// Whole periods from a to b, rounded to the nearest period for month-based frequencies.
long CountPeriods(PackedDate a, PackedDate b, Frequency frequency);

// Places d on the schedule that starts at start: 0 when d is a period start, else a
// period start near d (with next, never start itself).
PackedDate SnapToSchedule(PackedDate start, Frequency frequency, PackedDate d, bool next);

// Payments per year of a frequency; 0 for bi-annual (one every two years).
int paymentsPerYear(Frequency frequency);

// Length of one payment interval in years (2 for bi-annual).
double paymentInterval(int perYear);

// A per-year amount as a per-payment amount, and back.
double perPaymentFromAnnual(Frequency frequency, double annual);
double annualFromPerPayment(Frequency frequency, double perPayment);

}  // namespace orv::valuation
