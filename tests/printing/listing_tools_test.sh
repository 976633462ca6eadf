#!/usr/bin/env bash
# The tools' PDF listings from outside: pensiro-value --report and pensiro-dat listing.
# Usage: listing_tools_test.sh PENSIRO_VALUE PENSIRO_DAT PENSIRO.DAT ARTEFACT_DIR
set -uo pipefail
value=$1 dat_tool=$2 dat=$3 artefacts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artefacts"
export PENSIRO_TODAY=2000-01-01
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
squeezed() { pdftotext -raw "$1" - | tr -s ' \n' '  '; }
has() { # pdf text...
  local pdf=$1 text; shift
  text=$(squeezed "$pdf")
  for t in "$@"; do [[ $text == *"$t"* ]] || fail "$(basename "$pdf") lacks \"$t\""; done
}
standard_fonts_only() {
  local fonts; fonts=$(pdffonts "$1" | tail -n +3)
  [ -n "$fonts" ] || fail "$1: no fonts"
  while read -r name _ _ _ emb _; do
    case $name in Times-Roman | Times-Bold) ;; *) fail "$1: font $name" ;; esac
    [ "$emb" = no ] || fail "$1: $name embedded"
  done <<<"$fonts"
}
rendered() { # pdf name: every page drawn on, kept as PNGs to look at
  pdftoppm -png -r 80 "$1" "$artefacts/$2" || fail "pdftoppm $1"
  for png in "$artefacts/$2"-*.png; do
    mean=$(identify -format '%[fx:mean]' "$png")
    awk -v m="$mean" 'BEGIN { exit !(m > 0.9 && m < 0.998) }' || fail "$png looks blank or black ($mean)"
  done
}

# A term certain case: 60 monthly payments of 1,000 in arrears at 7.5% a year, checked
# against the annuity formula computed here.
expected=$(awk 'BEGIN { j = 1.075 ^ (1 / 12) - 1; v = 1000 * (1 - (1 + j) ^ -60) / j;
  c = sprintf("%.2f", v); split(c, p, "."); i = p[1]; s = "";
  while (length(i) > 3) { s = "," substr(i, length(i) - 2) s; i = substr(i, 1, length(i) - 3) }
  print "$" i s "." p[2] }')
out=$("$value" --dat "$dat" --mode 0 --report "$work/term.pdf" --prepared-for "Jane Doe") || fail "term report exit $?"
[[ $out == *"present_value: $expected"* ]] || fail "values on stdout: $out"
has "$work/term.pdf" "Term Certain Annuity Value Calculation" "Prepared For: Jane Doe" \
  "Present Value of the above annuity as of January 1, 2000 = $expected" "Total Number of Payments: 60" \
  "Prepared By: Orvello for OS/2 Warp" "Saturday January 1, 2000"
standard_fonts_only "$work/term.pdf"
pdfinfo "$work/term.pdf" | grep -q "612 x 792 pts" || fail "term report not on Letter"
rendered "$work/term.pdf" tool_report_term

# A joint life case on A4 landscape: the value printed is the one the engine gives.
out=$("$value" --dat "$dat" --mode 2 --report "$work/joint.pdf" --paper a4 --landscape) || fail "joint report exit $?"
pv=$(sed -n 's/^present_value: //p' <<<"$out")
[ -n "$pv" ] || fail "no present value: $out"
has "$work/joint.pdf" "Joint Life Annuity Value Calculation" "as of January 1, 2000 = $pv" \
  "Male Mortality Table: US Decennial Life Table 1980 (NCHS), male"
[[ $(squeezed "$work/joint.pdf") != *"Prepared For"* ]] || fail "an empty name printed"
pdfinfo "$work/joint.pdf" | grep -q "841.9 x 595.3 pts" || fail "joint report not on A4 landscape"
rendered "$work/joint.pdf" tool_report_joint

# No report for a case that is not the one asked for, nor for bad options.
"$value" --dat "$dat" --mode 1 --report "$work/bad.pdf" amount=abc >/dev/null 2>&1
[ $? -eq 1 ] || fail "refused amount: exit not 1"
[ ! -e "$work/bad.pdf" ] || fail "report written for a refused setting"
"$value" --dat "$dat" --report "$work/bad.pdf" --paper Tabloid >/dev/null 2>&1
[ $? -eq 2 ] || fail "unknown paper: exit not 2"
"$value" --dat "$dat" --prepared-for x >/dev/null 2>&1
[ $? -eq 2 ] || fail "--prepared-for without --report: exit not 2"
"$value" --dat "$dat" --report "$work/bad.pdf" --prepared-for "$(printf 'x%.0s' {1..61})" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a name longer than the dialog takes: exit not 2"
err=$("$value" --dat "$dat" --report "$work/no/such/dir/r.pdf" 2>&1 >/dev/null)
[ $? -eq 1 ] && [[ $err == *"cannot create"* ]] || fail "unwritable report: $err"
[ ! -e "$work/bad.pdf" ] || fail "bad.pdf written"

# The table listing: one page per key, the notice page for an unknown key.
err=$("$dat_tool" listing "$dat" CAN82M UP94M NOSUCH --out "$work/tables.pdf" 2>&1) || fail "listing exit $?"
[[ $err == *"no table with the key NOSUCH"* ]] || fail "listing stderr: $err"
pdfinfo "$work/tables.pdf" | grep -Eq "^Pages: +3$" || fail "listing not 3 pages"
# (a reader gives the labels first, then their values)
has "$work/tables.pdf" "Listing of Mortality Table Rates" "Table Key:" "CAN82M 1 - 109" \
  "UP94M 1 - 120" "120:" "This table cannot be read from the data file." \
  "Values shown represent the probability that an"
first=$("$dat_tool" rates "$dat" CAN82M | head -1)
rate=$(awk -v q="$first" 'BEGIN { s = sprintf("%.5f", q); sub(/^0/, "", s); print s }')
has "$work/tables.pdf" "1: $rate"
standard_fonts_only "$work/tables.pdf"
rendered "$work/tables.pdf" tool_table_listing
"$dat_tool" listing "$work/missing.dat" CAN82M --out "$work/none.pdf" >/dev/null 2>&1
[ $? -eq 1 ] || fail "missing data file: exit not 1"
[ ! -e "$work/none.pdf" ] || fail "listing written without a data file"

[ $fails -eq 0 ] && echo "all passed"
exit $((fails > 0))
