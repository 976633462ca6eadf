/* An outside C program calling libpensiro.so by name, built against the installed tree. */
#include <pensirolib.h>
#include <stdio.h>
#include <string.h>

/* Counts failed checks without stopping at the first, so one run reports them all; main turns it
   into the exit status. */
static int failures;

/* Both values are widened to long long, so the results of functions with different integer types
   can share one check. */
static void expectInt(const char *what, long long got, long long want) {
  if (got != want) {
    printf("FAIL %s: got %lld, want %lld\n", what, got, want);
    ++failures;
  }
}

static void expectText(const char *what, const char *got, const char *want) {
  if (strcmp(got, want) != 0) {
    printf("FAIL %s: got '%s', want '%s'\n", what, got, want);
    ++failures;
  }
}

int main(void) {
  char buf[64];
  /* hexday takes either form: a decimal year-month-day becomes a packed date, and a packed date
     becomes a day number. */
  expectInt("hexday(20000101)", hexday(20000101), 0x07D00101);
  expectInt("hexday(0x07D00101)", hexday(0x07D00101), 2451545);
  /* 60 days after the 2451545 above: 31 in January and 29 in the leap February. */
  expectInt("jday(20000301)", jday(20000301), 2451605);
  expectInt("isleap(1900)", isleap(1900), 0);
  expectInt("isdat(29,2,2000)", isdat(29, 2, 2000), 29);
  /* Only the low 16 bits are compared. 6 is Saturday, as the fullstrdath check on the same date
     confirms. */
  expectInt("hexdoweek", hexdoweek(0x07D00101) & 0xFFFF, 6);
  expectText("strdath", strdath(0x07CE0105, buf), "January 5, 1998");
  expectText("fullstrdath", fullstrdath(0x07D00101, buf), "Saturday January 1, 2000");
  expectText("strdath12", strdath12(0x07D10C0F, buf), "Dec 15, 2001");
  long double years = dYears(15, 3, 1950, 10, 1, 2000);
  /* From 15 March 1950 to 10 January 2000 is 49 years and 10 months less 5 days, with a day
     counted as 1/372 of a year (12 months of 31). */
  long double want = 49.0L + 10.0L / 12 - 5.0L / 372;
  if (years - want > 1e-12L || want - years > 1e-12L) {
    printf("FAIL dYears: %.12Lf\n", years);
    ++failures;
  }

  /* The clock override is read on each call. */
  strcpy(buf, "tomorrow");
  /* 0x07D0021D is February 29, 2000, so the run needs the clock override set to February 28, 2000. */
  expectInt("decodat(tomorrow)", (long long)decodat(buf, 1, 2000), 0x07D0021D);
  expectText("decodat rewrites", buf, "February 29, 2000");
  strcpy(buf, "4/5/98");
  /* The result is 4 May 1998: the day is read before the month. */
  expectInt("decodat(4/5/98)", (long long)decodat(buf, 1, 2000), 0x07CE0504);

  char block[] = "Warp speed, WARP drive";
  int32_t offsets[4];
  char pattern[] = "warp";
  /* Works on the block in place, which is why block is a writable array; the searches below use
     lower-case patterns against mixed-case text. */
  NormalizeMem(block, (uint32_t)strlen(block));
  /* The 4 is the room in offsets. The second match starts at 12, after "Warp speed, ". */
  int32_t n = MemSearch(pattern, block, (uint32_t)strlen(block), 4, offsets);
  expectInt("MemSearch count", n, 2);
  expectInt("MemSearch first", offsets[0], 0);
  expectInt("MemSearch second", offsets[1], 12);
  expectInt("PointAfterMem4", PointAfterMem4("warp", block, (uint32_t)strlen(block)) - block, 4);

  const char list[] = "abc\0de\0";
  /* Three letters and their zero byte put the next string at offset 4. */
  expectInt("nextasciiz", nextasciiz(list) - list, 4);
  expectInt("endofstring", endofstring("C:\\TMP\\") - "C:\\TMP\\" >= 0, 1);
  expectText("GetMsgLabel(35)", GetMsgLabel(35, buf), "WM_PAINT");
  expectText("GetMsgLabel(144)", GetMsgLabel(144, buf), "Window Message:  144");
  expectInt("NumericalChip", NumericalChip(), 1);
  expectInt("CrippleChip", CrippleChip(), 0);

  /* This program owns no message queue, so no dialog can be made: the boxes say so and the
   * entry dialogs leave the buffer as it was. */
  expectInt("ErrBox", ErrBox(0, "Title", "Text"), 0xFFFF);
  expectInt("YesNoBox", YesNoBox(0, "Title", "Text"), 0xFFFF + 5);
  expectInt("ThreeButtonBox", ThreeButtonBox(0, "T", "x", "A", "", "C", PENSIRO_IMAGE_WARNING), 0xFFFF);
  strcpy(buf, "kept");
  expectInt("OneFieldEntry", OneFieldEntry(0, "Find", 1, 20, "Keyword:", buf), 0xFFFF);
  /* The buffer must still hold the text copied in before the failed call. */
  expectText("OneFieldEntry buffer", buf, "kept");

  if (failures == 0) printf("c_link: all calls answered as expected\n");
  return failures == 0 ? 0 : 1;
}
