// decodat on arbitrary texts of up to 199 characters, in a heap buffer only as large as
// the caller must provide (the text, or room for the 18-character standard form). The
// first byte chooses the order and the pivot; a success must read back as the same date.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "pensirolib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int dayFirst = data[0] & 1;
  unsigned short pivot = (data[0] & 2) ? 1900 : 2000;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, std::strlen(text.c_str()));  // up to the first zero byte
  if (text.size() > 199) text.resize(199);

  setenv("PENSIRO_TODAY", "2000-02-28", 0);
  std::size_t room = text.size() + 1 > 19 ? text.size() + 1 : 19;
  auto buf = std::make_unique<char[]>(room);
  std::memcpy(buf.get(), text.c_str(), text.size() + 1);
  uint32_t date = decodat(buf.get(), dayFirst, pivot);
  if (date == 0) {
    if (text != buf.get()) __builtin_trap();  // a failure leaves the text alone
    return 0;
  }
  char expect[32];
  if (ishdat(date) == 0 || (date >> 16) < 1000 || std::strcmp(buf.get(), strdath(date, expect)) != 0) {
    __builtin_trap();
  }
  if (decodat(buf.get(), dayFirst, pivot) != date) __builtin_trap();
  return 0;
}
