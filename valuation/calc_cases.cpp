/*
 * Keeps the open cases in a fixed table keyed by dialog window, and puts off freeing a case while
 * requests are being served. Closing empties the slot at once, but with a Serving guard alive the
 * session moves to a retired list that the last guard closes. A window still being opened has no
 * slot, so its close is only noted and acted on when the opening ends.
 */
#include "calc_cases.h"

#include <utility>

namespace orv::valuation {

CalcCases::CalcCases(RateSource &rates, const NationalSettings &national, SinkFactory sinks)
    : rates_(rates), national_(national), sinks_(std::move(sinks)) {}

CalcCases::~CalcCases() { closeAll(); }

CalcCases::Serving::~Serving() {
  if (--cases_.serving_ > 0) return;
  // Moved to a local first, so the member list is empty before the first session closes.
  std::vector<Slot> done = std::move(cases_.retired_);
  cases_.retired_.clear();
  for (Slot &slot : done) slot.session->close();
}

CalcCases::Slot *CalcCases::slotOf(std::uintptr_t hwndDialog) {
  if (hwndDialog == 0) return nullptr;
  for (Slot &slot : slots_)
    if (slot.hwnd == hwndDialog) return &slot;
  return nullptr;
}

CalcCases::Slot *CalcCases::freeSlot() {
  for (Slot &slot : slots_)
    if (slot.hwnd == 0) return &slot;
  return nullptr;
}

bool CalcCases::open(std::uintptr_t hwndDialog, const CvDialogData &dialog) {
  if (hwndDialog == 0 || slotOf(hwndDialog) != nullptr || hwndDialog == opening_ || freeSlot() == nullptr)
    return false;
  Serving serving(*this);
  Slot made;
  made.sink = sinks_(hwndDialog);
  made.session = std::make_unique<CalcSession>(*made.sink, rates_, national_);
  opening_ = hwndDialog;
  openingClosed_ = false;
  made.session->open(dialog, hwndDialog);
  opening_ = 0;
  // Searched again, since the slot seen at entry may have been filled during the computation.
  Slot *slot = freeSlot();
  if (std::exchange(openingClosed_, false) || slot == nullptr) {
    // The guard above is still alive, so this goes to the retired list.
    retire(std::move(made));
    return false;
  }
  made.hwnd = hwndDialog;  // entered only after the first computation
  *slot = std::move(made);
  return true;
}

CalcSession *CalcCases::find(std::uintptr_t hwndDialog) {
  Slot *slot = slotOf(hwndDialog);
  return slot ? slot->session.get() : nullptr;
}

void CalcCases::retire(Slot &&slot) {
  slot.hwnd = 0;
  if (serving_ > 0) {
    retired_.push_back(std::move(slot));
    return;
  }
  slot.session->close();
  slot = Slot{};
}

void CalcCases::close(std::uintptr_t hwndDialog) {
  if (hwndDialog != 0 && hwndDialog == opening_) {
    openingClosed_ = true;
    return;
  }
  if (Slot *slot = slotOf(hwndDialog)) retire(std::move(*slot));
  // a moved-from slot is free
}

void CalcCases::closeAll() {
  for (Slot &slot : slots_)
    if (slot.hwnd != 0) retire(std::move(slot));
}

int CalcCases::openCount() const {
  int n = 0;
  for (const Slot &slot : slots_) n += slot.hwnd != 0;
  return n;
}

}  // namespace orv::valuation
