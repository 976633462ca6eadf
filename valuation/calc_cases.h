// The Calc Manager's client slots: up to CV_MAX_CASES open cases, each found by its
// dialog's window. A request from a window without a slot is ignored.
//
// While a request is served the manager's thread still serves what other threads send
// it (it waits for table columns, the dialog's control writes, the print request), so a
// dialog's close can arrive in the middle of one of its own requests. The slot is free
// at once; the case itself is freed when the last request being served ends.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "calc_session.h"

namespace orv::valuation {

class CalcCases {
 public:
  // Makes the reply sink of one dialog (the manager's: posts to that window).
  using SinkFactory = std::function<std::unique_ptr<ReplySink>(std::uintptr_t hwndDialog)>;

  CalcCases(RateSource &rates, const NationalSettings &national, SinkFactory sinks);
  ~CalcCases();
  CalcCases(const CalcCases &) = delete;
  CalcCases &operator=(const CalcCases &) = delete;

  // UM_CV_OPEN: false, with nothing allocated and no reply, when every slot is taken or
  // the window already has a case; false too when the dialog closed while it opened.
  bool open(std::uintptr_t hwndDialog, const CvDialogData &dialog);
  // The dialog's case, or null for a window without a slot.
  CalcSession *find(std::uintptr_t hwndDialog);
  // UC_CV_CLOSE: frees the slot; the case goes once no request is being served.
  void close(std::uintptr_t hwndDialog);
  // Every case, as the manager closes.
  void closeAll();
  int openCount() const;

  // Held while a request is served.
  class Serving {
   public:
    explicit Serving(CalcCases &cases) : cases_(cases) { ++cases_.serving_; }
    ~Serving();
    Serving(const Serving &) = delete;
    Serving &operator=(const Serving &) = delete;

   private:
    CalcCases &cases_;
  };

 private:
  struct Slot {
    std::uintptr_t hwnd = 0;  // 0: free
    std::unique_ptr<ReplySink> sink;
    std::unique_ptr<CalcSession> session;
  };
  void retire(Slot &&slot);
  Slot *slotOf(std::uintptr_t hwndDialog);
  Slot *freeSlot();

  RateSource &rates_;
  NationalSettings national_;
  SinkFactory sinks_;
  std::array<Slot, CV_MAX_CASES> slots_;
  int serving_ = 0;
  std::vector<Slot> retired_;       // closed while a request was served
  std::uintptr_t opening_ = 0;      // the dialog whose case is being opened (no slot yet)
  bool openingClosed_ = false;
};

}  // namespace orv::valuation
