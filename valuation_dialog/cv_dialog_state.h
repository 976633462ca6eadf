// Inside the commuted value dialog: its own state beside the record and the helpers the
// dialog's files share.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "national_settings.h"
#include "platform/window_list.h"
#include "valuation_dialog/cv_dialog.h"

namespace orv::cvdialog {

// What the record cannot hold: the context, the copies of committed texts the Calc Manager
// may still read, and what the dialog remembers between replies.
struct CvDialogState {
  CvDialogContext ctx;
  orv::valuation::NationalSettings national;
  platform::SwitchHandle switchEntry = 0;
  // Each commit points to a copy of its own, never rewritten while the Calc Manager may still
  // read it; freed after UC_CV_CLOSE has been served.
  std::deque<std::string> commitTexts;
  int filling = 0;               // selections made by the dialog itself are not choices
  bool wide = true;              // a wide template
  bool twoItemTiming = false;    // the timing list holds "Advance ", "Arrears "
  bool effectiveRateSent = false;
  bool minimized = false;
  std::size_t keyBlockSize = 0;
  double amountOther = 0, adjustOther = 0;
};

struct Filling {
  explicit Filling(CvDialogState& s) : s_(s) { ++s_.filling; }
  ~Filling() { --s_.filling; }
  CvDialogState& s_;
};

CvDialogData* record(platform::WindowHandle d);
CvDialogState* state(platform::WindowHandle d);

// cv_dialog_view.cpp: lists, visibility and the texts that follow the state.
void fillLists(platform::WindowHandle d, CvDialogData& r, CvDialogState& s);
void fillDurationList(platform::WindowHandle d, CvDialogData& r, CvDialogState& s);
void fillTimingList(platform::WindowHandle d, CvDialogData& r, CvDialogState& s);
void applyVisibility(platform::WindowHandle d, const CvDialogData& r, const CvDialogState& s);
void applyTexts(platform::WindowHandle d, const CvDialogData& r, const CvDialogState& s);
void setFrequencyText(platform::WindowHandle d, const CvDialogData& r, bool periodWords);
void setGuaranteeLevelItem(platform::WindowHandle d, const CvDialogData& r, CvDialogState& s);
// Label 318 (by the change kind, or as the engine reported) and note 345.
void setReduceTexts(platform::WindowHandle d, const CvDialogData& r, bool fromEngine);
void show(platform::WindowHandle d, std::uint16_t id, bool visible);
void selectQuietly(platform::WindowHandle d, CvDialogState& s, std::uint16_t id, int index);
bool firstPaymentBeforeValuation(const CvDialogData& r);

// cv_dialog_choices.cpp: list selections and field commits.
void onSelect(platform::WindowHandle d, std::uint16_t id);
void onFocusChange(platform::WindowHandle d, platform::WindowHandle losing);
// The commit request of a field, or 0.
std::uint32_t commitRequest(std::uint16_t id);

// cv_dialog_replies.cpp: what the Calc Manager sends back.
void onError(platform::WindowHandle d, std::uint16_t id, const char* reply);
void onUpdate(platform::WindowHandle d, std::uint16_t id, platform::MParam value);
void onFixup(platform::WindowHandle d);
// The other-basis text of algorithm 5, without the words around it.
std::string otherBasisAmount(double value, bool perYearEntered, const orv::valuation::NationalSettings& n);

}  // namespace orv::cvdialog
