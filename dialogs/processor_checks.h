// Start-up checks of the processor's floating-point unit.
#pragma once

namespace orv::dialogs {

// 1 when an x87 unit answers with its initialised control word (high byte 3). Elsewhere
// the build targets assume IEEE floating-point hardware and answer 1.
int hasNumericCoprocessor();

}  // namespace orv::dialogs
