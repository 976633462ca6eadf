#!/bin/bash
# pensiro-value from the outside: its lines, its errors and its exit status.
# $1: the program. Term certain values are checked against a_n = (1 - v^n) / j by hand:
# 60 monthly payments of 1000 in arrears at 7.5% effective: j = 1.075^(1/12) - 1,
# 1000 * (1 - 1.075^-5) / j = 50197.7556; 1234.56 per payment: 61972.1411.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect NAME EXPECTED-STATUS COMMAND... ; output in $work/out, $work/err
  local name=$1 status=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: exit $got, expected $status"; cat "$work/err"; failures=$((failures + 1))
  fi
}
has() {  # has NAME FILE LINE: the file holds exactly that line
  if ! grep -qxF -- "$3" "$work/$2"; then
    echo "FAIL $1: no line '$3' in $2:"; cat "$work/$2"; failures=$((failures + 1))
  fi
}

export LC_ALL=C
export ORVELLO_USER_INI=$work/user.ini  # none yet: the locale's settings alone
expect term-certain 0 "$tool" --today 2000-01-01 --mode 0
has term-certain out 'present_value: $50,197.76'
has term-certain out 'pv_total: 50197.7555746395'
has term-certain out 'payments: 60'
has term-certain out 'first_payment: February 1, 2000'
has term-certain out 'stop_date: January 1, 2005'
lacks() {  # lacks NAME FILE PATTERN: no line of the file matches
  if grep -q -- "$3" "$work/$2"; then
    echo "FAIL $1: a line matches '$3' in $2:"; cat "$work/$2"; failures=$((failures + 1))
  fi
}
lacks term-certain out '^first_valued:'
lacks term-certain out '^guaranteed:'

expect settings-in-order 0 "$tool" --today 2000-01-01 --mode 0 'frequency=Annually' 'count=5' 'amount=$12,000' \
  'timing=Advance' 'interest=0'
has settings-in-order out 'present_value: $60,000.00'
has settings-in-order out 'annuity_factor: 5.0000000000'

expect rejected 1 "$tool" --today 2000-01-01 --mode 0 'interest=abc' 'count=0' 'amount=500'
has rejected err 'error: interest: INVALID INTEREST RATE: The interest rate assumption must be between 0% and 1000% inclusive!'
has rejected err 'error: count: INVALID DURATION: The number of payments field must be greater than 0!'
[ -s "$work/out" ] && { echo "FAIL rejected: values printed beside a refusal"; cat "$work/out"; failures=$((failures + 1)); }
expect rejected-json 1 "$tool" --today 2000-01-01 --mode 0 --json 'interest=abc'
[ -s "$work/out" ] && { echo "FAIL rejected-json: values printed"; failures=$((failures + 1)); }

# User text in an error line is quoted and escaped: neither ": " nor a line end nor an
# escape sequence can pass for the line's own.
expect quoted-title 1 "$tool" --today 2000-01-01 --mode 1 'birth=a: b'
has quoted-title err 'error: birth: INVALID DATE - "a: b": Unable to understand input value Try hitting F1 if you need help.'
expect quoted-usage 2 "$tool" --today 2000-01-01 $'col\nour\e[31m=blue'
has quoted-usage err 'pensiro-value: unknown setting "col\nour\x1B[31m" (nearest: compounding, count; --settings lists them all)'
expect quoted-option 2 "$tool" --mode $'7\e[2J'
grep -q $'\e' "$work/err" && { echo "FAIL quoted-option: raw escape on stderr"; failures=$((failures + 1)); }

expect past-payments 0 "$tool" --today 2001-01-01 --mode 0 --day-first 'commence=1/1/2000'
has past-payments out 'past_payments: 11'
has past-payments out 'first_valued: January 1, 2001'

expect unknown-setting 2 "$tool" --today 2000-01-01 'frequncy=Monthly'
has unknown-setting err 'pensiro-value: unknown setting "frequncy" (nearest: frequency; --settings lists them all)'
[ -s "$work/out" ] && { echo "FAIL unknown-setting: values printed"; failures=$((failures + 1)); }
expect unknown-list-text 2 "$tool" --today 2000-01-01 'frequency=Fortnightly'
expect bad-today 2 "$tool" --today 2000-02-30
expect bad-national 2 "$tool" --national iColour=1

expect national 0 "$tool" --today 2000-01-01 --mode 0 --national sCurrency=EUR --national iCurrency=3 \
  --national iDigits=0 'amount=1234.4'
has national out 'amount: 1,234. EUR'

# The user profile's national settings, as the program reads them; the options go over them.
printf '[PM_National]\nsCurrency=EUR\niCurrency=3\niDigits=0\niDate=1\n' >"$work/user.ini"
expect user-profile 0 "$tool" --today 2000-01-01 --mode 0 'amount=1234.4' 'commence=4/5/2000'
has user-profile out 'amount: 1,234. EUR'
has user-profile out 'first_payment: June 4, 2000'
expect user-profile-options 0 "$tool" --today 2000-01-01 --mode 0 --national sCurrency=CHF --month-first \
  'amount=1234.4' 'commence=4/5/2000'
has user-profile-options out 'amount: 1,234. CHF'
has user-profile-options out 'first_payment: May 5, 2000'
rm "$work/user.ini"
mkdir "$work/user.ini"
expect unreadable-user-profile 2 "$tool" --today 2000-01-01 --mode 0
grep -q "^pensiro-value: cannot read the user profile $work/user.ini: " "$work/err" ||
  { echo "FAIL unreadable-user-profile: stderr"; cat "$work/err"; failures=$((failures + 1)); }
rmdir "$work/user.ini"
expect today-before-the-calendar 2 "$tool" --today 1500-01-01

expect json 0 "$tool" --today 2000-01-01 --mode 0 --json
has json out '  "payments": 60,'
has json out '  "first_valued": null,'
has json out '  "guaranteed": null,'

# Bytes that are not UTF-8 reach JSON as U+FFFD, never as an abort.
expect json-not-utf8 0 "$tool" --today 2000-01-01 --mode 0 --json --national $'sCurrency=\xff'
has json-not-utf8 out '  "present_value": "'$'\xef\xbf\xbd''50,197.76",'

expect settings 0 "$tool" --settings
has settings out 'frequency: how often payments are made; one of the list texts'
has settings out '    Semi-Annually'
has settings out 'birth: annuitant'"'"'s date of birth; a date as typed in the dialog (1/15/1959, 15 January 1959, 1959-01-15)'
expect settings-json 0 "$tool" --settings --json
has settings-json out '      "Reducing on First Death"'

expect solve 0 "$tool" --today 2000-01-01 --mode 0 'amount=1234.56' 'present-value=61972.14'
has solve out 'amount: $1,234.56'

expect no-data-file 1 "$tool" --today 2000-01-01 --dat "$work/none.dat" --mode 1
has no-data-file out 'present_value: '
grep -q '^error: valuation: NO DATA FILE: cannot open ' "$work/err" || { echo "FAIL no-data-file: stderr"; failures=$((failures + 1)); }
expect term-certain-needs-no-table 0 "$tool" --today 2000-01-01 --dat "$work/none.dat" 'type=Term Certain'

cat >"$work/members.csv" <<'CSV'
type,commence,amount,interest
Term Certain,"January 1, 2000","$1,000",7.5
Term Certain,"January 1, 2000",2000,abc
CSV
expect batch 1 "$tool" --today 2000-01-01 --batch "$work/members.csv"
has batch out 'present_value,pv_total,pv_annuity,pv_benefit,pv_refund,annuity_factor,amount,payments,past_payments,guaranteed,first_payment,first_valued,stop_date,effective_rate,errors'
has batch out '"$50,197.76",50197.7555746395,50197.7555746395,0.0000000000,0.0000000000,4.1831462979,"$1,000.00",60,0,,"February 1, 2000",,"January 1, 2005",7.5000000000,'
# A row with a refused setting has no values: the start case is not that member's answer.
has batch out ',,,,,,,,,,,,,,interest: INVALID INTEREST RATE: The interest rate assumption must be between 0% and 1000% inclusive!'
expect batch-json 1 "$tool" --today 2000-01-01 --batch "$work/members.csv" --json
has batch-json out '    "pv_total": null,'
printf 'type,shoe size\nTerm Certain,9\n' >"$work/bad.csv"
expect batch-bad-header 2 "$tool" --today 2000-01-01 --batch "$work/bad.csv"
has batch-bad-header err 'pensiro-value: "'"$work"'/bad.csv": unknown setting "shoe size" (nearest: stop-date, sex, commence; --settings lists them all) in the header'

# Files the batch refuses, each with a clear line and exit 2, never a hang or an abort.
printf 'type,birth\nSingle Life,"1\0000"\n' >"$work/nul.csv"
expect batch-nul 2 "$tool" --today 2000-01-01 --batch "$work/nul.csv"
has batch-nul err 'pensiro-value: "'"$work"'/nul.csv" line 2: a NUL byte in a field'
head -c 70000 /dev/zero | tr '\0' 'x' >"$work/long.csv"
expect batch-long 2 "$tool" --today 2000-01-01 --batch "$work/long.csv"
has batch-long err 'pensiro-value: "'"$work"'/long.csv" line 1: a field longer than 1024 bytes'
expect batch-device 2 "$tool" --today 2000-01-01 --batch /dev/zero
has batch-device err 'pensiro-value: cannot read "/dev/zero": not a regular file'
mkfifo "$work/fifo"
expect batch-fifo 2 timeout 10 "$tool" --today 2000-01-01 --batch "$work/fifo"
has batch-fifo err 'pensiro-value: cannot read "'"$work"'/fifo": not a regular file'
expect dat-fifo 1 timeout 10 "$tool" --today 2000-01-01 --mode 1 --dat "$work/fifo"
has dat-fifo err 'error: valuation: NO DATA FILE: cannot open "'"$work"'/fifo": not a regular file'
printf 'type,birth\nSingle Life,\xff\xfe\n' >"$work/bytes.csv"
expect batch-not-utf8 1 "$tool" --today 2000-01-01 --batch "$work/bytes.csv" --json
has batch-not-utf8 out '      "birth: INVALID DATE - \"\\xFF\\xFE\": Unable to understand input value Try hitting F1 if you need help."'

[ "$failures" = 0 ] && echo "all pensiro-value checks passed"
exit $((failures > 0))
