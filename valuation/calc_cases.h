// The Calc Manager's client slots: up to CV_MAX_CASES open cases, each found by its
// dialog's window. A request from a window without a slot is ignored.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "calc_session.h"

namespace orv::valuation {

class CalcCases {
 public:
  // Makes the reply sink of one dialog (the manager's: posts to that window).
  using SinkFactory = std::function<std::unique_ptr<ReplySink>(std::uintptr_t hwndDialog)>;

  CalcCases(RateSource &rates, const NationalSettings &national, SinkFactory sinks);

  // UM_CV_OPEN: false, with nothing allocated and no reply, when every slot is taken or
  // the window already has a case.
  bool open(std::uintptr_t hwndDialog, const CvDialogData &dialog);
  // The dialog's case, or null for a window without a slot.
  CalcSession *find(std::uintptr_t hwndDialog);
  // UC_CV_CLOSE: frees the case and its slot.
  void close(std::uintptr_t hwndDialog);
  int openCount() const;

 private:
  struct Slot {
    std::uintptr_t hwnd = 0;  // 0: free
    std::unique_ptr<ReplySink> sink;
    std::unique_ptr<CalcSession> session;
  };
  RateSource &rates_;
  NationalSettings national_;
  SinkFactory sinks_;
  std::array<Slot, CV_MAX_CASES> slots_;
};

}  // namespace orv::valuation
