// Everything the engine tells a commuted value dialog. The Calc Manager thread turns
// each call into the posted message (or the direct write) the dialog expects; tests
// and tools record them. Pointers point into the case and stay valid until it closes.
#pragma once
#include <cstdint>
#include <variant>

#include "valuation_types.h"

namespace orv::valuation {

// The second parameter of an update, by control id:
//   318 Bool32* fReduce; 342 text or null; 349, 350 double* or null;
//   403 405 407 408 412 417 423 425 426 428 429 430 432 435 438 440 text;
//   410 419 443 444 PackedDate (444 possibly 0); 411 424 a number; 414 a timing.
using CvUpdateValue = std::variant<std::monostate, const char *, const double *, const Bool32 *, std::uint32_t>;

class ReplySink {
 public:
  virtual ~ReplySink() = default;
  // UC_CV_ERROR for field `id`: `reply` is a title, a NUL, then the message.
  virtual void error(ControlId id, const char *reply) = 0;
  // UC_CV_UPDATE for control `id`.
  virtual void update(ControlId id, CvUpdateValue value) = 0;
  // UM_CV_FIXUP: the joint case became a single life one.
  virtual void fixup() = 0;
  // Direct writes into the dialog: present value (442), current ages (501, 502).
  // The text is taken during the call.
  virtual void setControlText(ControlId id, const char *text) = 0;
  // Direct list selections: type list (401), joint form list (402).
  virtual void selectItem(ControlId id, std::uint16_t index) = 0;
  virtual void beep(unsigned hertz, unsigned milliseconds) = 0;
};

}  // namespace orv::valuation
