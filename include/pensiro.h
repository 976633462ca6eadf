// The shared header: message numbers, command codes, window ids and records that more
// than one subsystem uses. Each topic has its own file under pensiro/.
#pragma once
#if __has_include("pensiro/packet_messages.h")
#include "pensiro/packet_messages.h"
#endif
#if __has_include("pensiro/calc_messages.h")
#include "pensiro/calc_messages.h"
#endif
#if __has_include("pensiro/shell_messages.h")
#include "pensiro/shell_messages.h"
#endif
