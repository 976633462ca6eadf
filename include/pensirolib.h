/* libpensiro: calendar routines and the dialog and text utilities.
 * Every routine here is exported by name with C linkage. */
#ifndef PENSIROLIB_H
#define PENSIROLIB_H

#include <stdint.h>

#if defined(PENSIRO_BUILDING)
#define PENSIRO_API __attribute__((visibility("default")))
#else
#define PENSIRO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calendar: PackedDate = year<<16 | month<<8 | day; decimal date = yyyymmdd;
 * JulianDay = astronomical day number. Relative offsets count days from today. */
PENSIRO_API unsigned short isleap(unsigned short year);
PENSIRO_API unsigned short DaysInMonth(unsigned short month, unsigned short year);
PENSIRO_API unsigned short DaysInLastMonth(unsigned short month, unsigned short year);
PENSIRO_API unsigned short isdat(unsigned short day, unsigned short month, unsigned short year);
PENSIRO_API unsigned short ishdat(uint32_t date);
PENSIRO_API int32_t hexday(int32_t x);
PENSIRO_API int32_t jday(int32_t x);
PENSIRO_API uint32_t doweek(unsigned short day, unsigned short month, unsigned short year);
PENSIRO_API uint32_t hexdoweek(uint32_t date);
PENSIRO_API long double dYears(unsigned short d1, unsigned short m1, unsigned short y1,
                               unsigned short d2, unsigned short m2, unsigned short y2);
PENSIRO_API long double dhYears(uint32_t first, uint32_t second);
PENSIRO_API uint32_t decodat(char *text, int dayFirst, unsigned short pivotYear);
PENSIRO_API char *strdath(uint32_t date, char *buf);
PENSIRO_API char *strdat(unsigned short d, unsigned short m, unsigned short y, char *buf);
PENSIRO_API char *strdath12(uint32_t date, char *buf);
PENSIRO_API char *strdat12(unsigned short d, unsigned short m, unsigned short y, char *buf);
PENSIRO_API char *strday(unsigned short dow, char *buf);
PENSIRO_API char *strday3(unsigned short dow, char *buf);
PENSIRO_API char *fullstrdath(uint32_t date, char *buf);
PENSIRO_API char *fullstrdath16(uint32_t date, char *buf);
PENSIRO_API char *fullstrdat(unsigned short d, unsigned short m, unsigned short y, char *buf);
PENSIRO_API char *fullstrdat16(unsigned short d, unsigned short m, unsigned short y, char *buf);

/* Case-folded pattern search in memory. */
PENSIRO_API void NormalizeMem(void *block, uint32_t length);
#define PENSIRO_POINTAFTER(n) \
  PENSIRO_API char *PointAfterMem##n(const void *pattern, const void *block, uint32_t length);
PENSIRO_POINTAFTER(1) PENSIRO_POINTAFTER(2) PENSIRO_POINTAFTER(3) PENSIRO_POINTAFTER(4)
PENSIRO_POINTAFTER(5) PENSIRO_POINTAFTER(6) PENSIRO_POINTAFTER(7) PENSIRO_POINTAFTER(8)
PENSIRO_POINTAFTER(9) PENSIRO_POINTAFTER(10) PENSIRO_POINTAFTER(11) PENSIRO_POINTAFTER(12)
PENSIRO_POINTAFTER(13) PENSIRO_POINTAFTER(14) PENSIRO_POINTAFTER(15) PENSIRO_POINTAFTER(16)
PENSIRO_POINTAFTER(17) PENSIRO_POINTAFTER(18) PENSIRO_POINTAFTER(19) PENSIRO_POINTAFTER(20)
#undef PENSIRO_POINTAFTER
PENSIRO_API int32_t MemSearch(const char *pattern, const void *block, uint32_t length,
                              int32_t maxCount, int32_t *offsets);

/* Small utilities. */
PENSIRO_API char *nextasciiz(const char *s);
PENSIRO_API char *endofstring(const char *s);
PENSIRO_API void *memcpylarge(void *dst, const void *src, uint32_t length);
PENSIRO_API char *GetMsgLabel(uint32_t msg, char *buf);
PENSIRO_API int NumericalChip(void);
PENSIRO_API int CrippleChip(void);

#ifdef __cplusplus
}
#endif

#endif
