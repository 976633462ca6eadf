// The text utilities of libpensiro.so with C linkage; only these are exported.
#include <cstring>

#include "dialogs/msg_label.h"
#include "dialogs/pattern_search.h"
#include "dialogs/processor_checks.h"
#include "dialogs/string_walk.h"
#include "pensirolib.h"

using namespace orv::dialogs;

extern "C" {

void NormalizeMem(void* block, uint32_t length) {
  if (block != nullptr) foldBytes(static_cast<unsigned char*>(block), length);
}

#define PENSIRO_POINTAFTER_DEF(n)                                                           \
  char* PointAfterMem##n(const void* pattern, const void* block, uint32_t length) {         \
    const unsigned char* hit = findPattern(static_cast<const unsigned char*>(pattern), n,   \
                                           static_cast<const unsigned char*>(block), length); \
    return hit == nullptr ? nullptr : const_cast<char*>(reinterpret_cast<const char*>(hit + n)); \
  }
PENSIRO_POINTAFTER_DEF(1) PENSIRO_POINTAFTER_DEF(2) PENSIRO_POINTAFTER_DEF(3)
PENSIRO_POINTAFTER_DEF(4) PENSIRO_POINTAFTER_DEF(5) PENSIRO_POINTAFTER_DEF(6)
PENSIRO_POINTAFTER_DEF(7) PENSIRO_POINTAFTER_DEF(8) PENSIRO_POINTAFTER_DEF(9)
PENSIRO_POINTAFTER_DEF(10) PENSIRO_POINTAFTER_DEF(11) PENSIRO_POINTAFTER_DEF(12)
PENSIRO_POINTAFTER_DEF(13) PENSIRO_POINTAFTER_DEF(14) PENSIRO_POINTAFTER_DEF(15)
PENSIRO_POINTAFTER_DEF(16) PENSIRO_POINTAFTER_DEF(17) PENSIRO_POINTAFTER_DEF(18)
PENSIRO_POINTAFTER_DEF(19) PENSIRO_POINTAFTER_DEF(20)
#undef PENSIRO_POINTAFTER_DEF

// An empty pattern or one longer than 20 bytes finds nothing.
int32_t MemSearch(const char* pattern, const void* block, uint32_t length, int32_t maxCount,
                  int32_t* offsets) {
  if (pattern == nullptr) return 0;
  std::size_t n = strnlen(pattern, kMaxPattern + 1);
  return listOccurrences(reinterpret_cast<const unsigned char*>(pattern), n,
                         static_cast<const unsigned char*>(block), length, maxCount, offsets);
}

char* nextasciiz(const char* s) { return const_cast<char*>(nextString(s)); }

char* endofstring(const char* s) { return const_cast<char*>(lastChar(s)); }

// memmove: the same result as a lowest-first byte copy for every supported use (no overlap,
// or a move toward lower addresses), and also correct for a move toward higher ones.
void* memcpylarge(void* dst, const void* src, uint32_t length) {
  if (length != 0) std::memmove(dst, src, length);
  return dst;
}

char* GetMsgLabel(uint32_t msg, char* buf) { return messageLabel(msg, buf); }

int NumericalChip(void) { return hasNumericCoprocessor(); }

// No floating-point division defect is reported on any processor this runs on.
int CrippleChip(void) { return 0; }

}  // extern "C"
