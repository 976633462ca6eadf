// A small dialog built from the platform's pieces: a digits-only field whose filter is
// installed by subclassing (Enter moves on like Tab), a drop-down list, a result text and
// OK/Cancel. Runs headless and in the Qt view alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace example {

enum : std::uint16_t {
  kDialogId = 100,
  kCountLabel = 101,
  kCountField = 102,   // digits only, at most 5
  kFrequencyLabel = 103,
  kFrequencyList = 104,
  kResultText = 105,
  kNoteField = 106,    // any text, no filter: Enter presses OK here
  kNoteLabel = 107,
};

// The dialog's record: what it shows and what the user committed.
struct ExampleData {
  std::string count = "12";           // committed text of kCountField
  int frequency = 4;                  // position in kFrequencyList
  std::vector<std::uint16_t> commits; // fields whose focus loss committed them, in order
  std::string note;
};

extern const char* const kFrequencies[];  // "Annually" ... "Weekly"
extern const int kPaymentsPerYear[];

const platform::DialogTemplate& exampleTemplate();
platform::MResult exampleDialogProc(platform::WindowHandle, platform::MsgId, platform::MParam,
                                    platform::MParam);
// Whole numbers only; Enter becomes Tab. The previous procedure is in window word 0.
platform::MResult digitsFilter(platform::WindowHandle, platform::MsgId, platform::MParam,
                               platform::MParam);
// The text the result line shows for a count and a frequency position.
std::string resultText(const std::string& count, int frequency);

}  // namespace example
