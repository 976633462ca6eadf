// Atoms: names registered process-wide for message numbers that threads agree on at run time.
#pragma once
#include <string>
#include <string_view>

#include "platform/message.h"

namespace platform {

inline constexpr MsgId kFirstAtom = 0xC000;  // atoms never collide with fixed message numbers

// The atom of `name` (letters compare without case), created on first use; each add counts.
// "#n" names the integer atom n (1 to 0xBFFF). 0 for an empty or bad name or a full table.
MsgId addAtom(std::string_view name);
MsgId findAtom(std::string_view name);  // 0 when not registered
std::string atomName(MsgId atom);
// Removes one use; the atom goes when its last use does. False for an unknown atom.
bool deleteAtom(MsgId atom);

}  // namespace platform
