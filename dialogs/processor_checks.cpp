#include "dialogs/processor_checks.h"

namespace orv::dialogs {

int hasNumericCoprocessor() {
#if defined(__x86_64__) || defined(__i386__)
  // fnsave stores the caller's x87 state and initialises the unit (control word 0x037F);
  // frstor puts the caller's state back, so long double code around us is undisturbed.
  alignas(16) unsigned char saved[108];
  unsigned short control = 0;
  __asm__ volatile("fnsave %0\n\tfnstcw %1\n\tfrstor %0" : "+m"(saved), "=m"(control) : : "memory");
  return (control >> 8) == 3 ? 1 : 0;
#else
  return 1;
#endif
}

}  // namespace orv::dialogs
