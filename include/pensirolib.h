/* libpensiro: calendar routines, message boxes, entry dialogs and the text utilities.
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

/* Message boxes, modal to hwndOwner (0: the desktop), on the calling thread, which must own a
 * message queue. Buttons left, middle, right are 1, 2, 3; Escape gives 2. 0: the library's
 * module was not found; 0xFFFF: the dialog could not be created (YesNoBox adds 5 as always).
 * ErrBox, InfoBox: "OK" in the middle, result 2. YesNoBox: 6 "Yes", 7 "No".
 * OkCancelBox: 1 "OK", 2 "Cancel". ThreeButtonBox: the caller's texts (at most 11
 * characters; empty hides the button) and image, result the button pressed. */
#define PENSIRO_IMAGE_BLANK 1700u
#define PENSIRO_IMAGE_WARNING 1701u
#define PENSIRO_IMAGE_STOP 1702u
#define PENSIRO_IMAGE_INFO 1703u
#define PENSIRO_IMAGE_QUESTION 1704u
PENSIRO_API int ErrBox(uintptr_t hwndOwner, const char *pszTitle, const char *pszText);
PENSIRO_API int InfoBox(uintptr_t hwndOwner, const char *pszTitle, const char *pszText);
PENSIRO_API int YesNoBox(uintptr_t hwndOwner, const char *pszTitle, const char *pszText);
PENSIRO_API int OkCancelBox(uintptr_t hwndOwner, const char *pszTitle, const char *pszText);
PENSIRO_API int ThreeButtonBox(uintptr_t hwndOwner, const char *pszTitle, const char *pszText,
                               const char *pszButton1, const char *pszButton2,
                               const char *pszButton3, uint32_t idBitmap);
/* The boxes' dialog procedure (window, message, two parameters). */
PENSIRO_API uintptr_t MsgBoxProc(uintptr_t hwnd, uint32_t msg, uintptr_t mp1, uintptr_t mp2);

/* Entry dialogs: a label above each field, a limit of characters per field (at most 199 come
 * back), each buffer holding the initial text (at most 199 characters) and at least limit + 1
 * bytes. 1: "OK", buffers hold the final texts; 2: "Cancel" or Escape, buffers untouched;
 * 0: the library's module was not found; 0xFFFF: the dialog could not be created.
 * "Help" sends hwndOwner the message PENSIRO_WM_USER with mp1 = PENSIRO_ENTRY_HELP |
 * usHelpId << 16 and mp2 the dialog; the dialog stays open. */
#define PENSIRO_WM_USER 0x1000u
#define PENSIRO_ENTRY_HELP 0x8801u
PENSIRO_API int OneFieldEntry(uintptr_t hwndOwner, const char *pszTitle, unsigned short usHelpId,
                              unsigned short usLimit, const char *pszLabel, char *pszText);
PENSIRO_API int TwoFieldEntry(uintptr_t hwndOwner, const char *pszTitle, unsigned short usHelpId,
                              unsigned short usLimit1, const char *pszLabel1, char *pszText1,
                              unsigned short usLimit2, const char *pszLabel2, char *pszText2);
PENSIRO_API int ThreeFieldEntry(uintptr_t hwndOwner, const char *pszTitle, unsigned short usHelpId,
                                unsigned short usLimit1, const char *pszLabel1, char *pszText1,
                                unsigned short usLimit2, const char *pszLabel2, char *pszText2,
                                unsigned short usLimit3, const char *pszLabel3, char *pszText3);

#ifdef __cplusplus
}
#endif

#endif
