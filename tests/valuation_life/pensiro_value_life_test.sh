#!/bin/bash
# pensiro-value on the shipped tables: life annuities against sums worked out here from
# the survivors column that pensiro-dat prints, and every type, guarantee form, benefit
# and joint form valued with a finite total equal to the sum of its parts.
# $1: pensiro-value, $2: pensiro-dat, $3: PENSIRO.DAT
set -u
tool=$1 dat=$2 file=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
export LC_ALL=C
export ORVELLO_USER_INI=/nonexistent/user.ini  # the locale's settings alone

"$dat" rates "$file" CAN82M --column 3 >"$work/m" || fail "no CAN82M column"
"$dat" rates "$file" CAN82F --column 3 >"$work/f" || fail "no CAN82F column"
field() { grep "^$1: " "$work/out" | sed "s/^$1: //"; }
value() {  # value NAME SETTING...: runs the tool, exit 0 expected
  local name=$1
  shift
  "$tool" --dat "$file" --today 2024-01-15 "$@" >"$work/out" 2>"$work/err" || { fail "$name: exit $?"; cat "$work/err"; }
}
close() {  # close NAME GOT EXPECTED: within 1e-7 relative
  awk -v g="$2" -v e="$3" 'BEGIN { d = g - e; if (d < 0) d = -d; exit !(d <= 1e-7 * (e < 0 ? -e : e) + 1e-9) }' ||
    fail "$1: got $2, expected $3"
}

# Annual annuity-due of 1000 at 7.5% to a male exactly 65: sum of v^k l(65+k)/l(65).
due=$(awk 'NR >= 65 && $1 > 0 { if (!l0) l0 = $1; s += 1000 * 1.075 ^ -(NR - 65) * $1 / l0 } END { printf "%.10f", s }' "$work/m")
value single-due birth=1959-01-15 frequency=Annually timing=Beginning interest=7.5
close single-due "$(field pv_total)" "$due"

# Joint non-reducing, male 65 and female 62, annual in advance: v^k (p + q - p q),
# over the longer of the two spans.
joint=$(paste "$work/m" "$work/f" | awk '{ m[NR] = $1; f[NR] = $2 }
  END { for (k = 0; 65 + k <= 125; ++k) { p = m[65 + k] / m[65]; q = (62 + k <= 125 ? f[62 + k] : 0) / f[62];
          if (p == 0 && q == 0) break; s += 1000 * 1.075 ^ -k * (p + q - p * q) }
        printf "%.10f", s }')
value joint-non-reducing "type=Joint Life" "joint-form=Non Reducing" birth=1959-01-15 joint-birth=1962-01-15 \
  frequency=Annually timing=Beginning interest=7.5
close joint-non-reducing "$(field pv_total)" "$joint"

# Every type, guarantee form, benefit before commencement and joint form, deferred and in pay.
types=("Term Certain" "Single Life" "Joint Life")
guarantees=("No Guarantee" "Guaranteed for a number of payments" "Guaranteed for a number of years"
  "Modified Cash Refund without interest" "Modified Cash Refund with interest")
forms=("Non Reducing" "Reducing on Primary's Death" "Reducing on First Death")
runs=0
for type in "${types[@]}"; do
  if [ "$type" = "Joint Life" ]; then continuing="Payments will be made to the Joint Annuitant"
  else continuing="Guaranteed Payments, if any, will be made"; fi
  benefits=("No Benefits will be paid" "$continuing" "A flat, lump sum, Death Benefit will be paid"
    "An amount with interest will be paid")
  for guarantee in "${guarantees[@]}"; do
    for benefit in "${benefits[@]}"; do
      for form in "${forms[@]}"; do
        [ "$type" != "Joint Life" ] && [ "$form" != "Non Reducing" ] && continue
        for commence in 2019-07-01 2030-01-15; do
          name="$type/$guarantee/$benefit/$form/$commence"
          value "$name" "type=$type" "joint-form=$form" "guarantee=$guarantee" guarantee-period=10 \
            "pre-benefit=$benefit" commence=$commence benefit-amount=20000 refund-amount=50000
          runs=$((runs + 1))
          awk -v t="$(field pv_total)" -v a="$(field pv_annuity)" -v b="$(field pv_benefit)" -v r="$(field pv_refund)" \
            'BEGIN { if (t !~ /^[0-9.]+$/ || a < 0 || b < 0 || r < 0) exit 1; d = t - a - b - r; exit !(d < 1e-6 && d > -1e-6) }' ||
            fail "$name: total $(field pv_total) from $(field pv_annuity) $(field pv_benefit) $(field pv_refund)"
        done
      done
    done
  done
done
[ "$runs" = 200 ] || fail "ran $runs cases"

# Values the case does not have are not printed: an annuity for life has no stop date
# (the case still holds the start value), a case without a guarantee no guaranteed count.
value for-life birth=1959-01-15 --json
grep -qxF '  "stop_date": null,' "$work/out" || fail "for-life: stop date printed"
grep -qxF '  "guaranteed": null,' "$work/out" || fail "for-life: guaranteed count printed"
value for-life-text birth=1959-01-15
grep -q '^stop_date:' "$work/out" && fail "for-life: a stop_date line"
value temporary birth=1959-01-15 commence=2024-02-01 "duration=For a number of payments" count=24
[ "$(field stop_date)" = "February 1, 2026" ] || fail "temporary: stop date $(field stop_date)"
value guaranteed birth=1959-01-15 "guarantee=Guaranteed for a number of payments" guarantee-period=60
[ "$(field guaranteed)" = 60 ] || fail "guaranteed: $(field guaranteed)"
[ "$failures" = 0 ] && echo "pensiro-value life cases: all $runs cases and both sums agree"
exit $((failures > 0))
