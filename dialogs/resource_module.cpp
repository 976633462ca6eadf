/*
 * Tells whether the library is loaded, handing out boxImage as its image source, and cuts texts to
 * fit fixed buffers.
 */
#include "dialogs/resource_module.h"

#include <cstring>

#include "dialogs/box_images.h"
#include "platform/services/process_paths.h"

namespace orv::dialogs {

ResourceModule findResourceModule() {
  return platform::loadedModulePath("pensiro") ? &boxImage : nullptr;
}

void copyTextCut(char* dst, const char* src, std::size_t maxBytes) {
  std::size_t n = src ? strnlen(src, maxBytes + 1) : 0;
  if (n > maxBytes) {
    // Steps back while the first byte dropped continues a character: C3 A9 with a limit of 1 gives
    // an empty text.
    n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
  }
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace orv::dialogs
