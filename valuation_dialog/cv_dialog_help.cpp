/*
 * Picks the help panel for the focused control from its id and the choices now in the record. Many
 * ids map to one fixed panel; the others depend on type, duration, frequency, adjustment or
 * survivor form. It reads the record without changing it, so the answer follows the latest choice.
 */
#include "platform/dialog.h"
#include "valuation_dialog/cv_dialog_state.h"

namespace orv::cvdialog {

using namespace platform;

// The panel for the control that has the focus; 0 when none applies.
std::uint16_t cvHelpPanel(WindowHandle d, std::uint16_t id) {
  const CvDialogData* r = record(d);
  // A closed dialog has no record, and 0 tells the caller that no panel applies.
  if (!r) return 0;
  const unsigned T = r->usType, G = r->usGuarantee, X = r->usAdjustKind, K = r->usDuration;
  const bool term = T == 0, single = T == 1;
  switch (id) {
    case 424: return G == 1 ? 2602 : 2643;
    case 440: return term ? 2609 : 2608;
    case 412: return 2623;
    // Adjust kind 2 is tested first, so fReduce matters just for the other kinds; 419 uses the
    // same order.
    case 417: return X == 2 ? 2638 : (r->fReduce ? 2639 : 2640);
    case 415: return 2630;
    case 403: return r->usJointForm == 2 ? 2613 : 2612;
    case 428: case 431: return single ? 2651 : 2652;
    case 422: return 2644;
    case 442: return term ? 2656 : 2655;
    case 423: return 2645;
    case 426: return 2646;
    case 429: return 2653;
    case 425: return 2647;
    case 430: return 2654;
    case 408: return 2622;
    case 413: case 418: return 2629;
    case 411: return K == 3 ? 2627 : 2628;
    case 410: return 2626;
    case 419: return X == 2 ? 2637 : (r->fReduce ? 2635 : 2636);
    case 432: return 2634;
    case 405: return 2611;
    case 407: return 2614;
    case 404: return single ? 2606 : 2607;
    case 416: return 2641;
    // Type 0 wins over the frequency: with type 0 and frequency 0 the panel is 2633, not 2632.
    case 414: return term ? 2633 : (r->usFrequency == 0 ? 2632 : 2631);
    case 406: return 2615;
    case 439: return 2621;
    case 420: return 2642;
    case 409: return term ? 2625 : 2624;
    case 441: return 2610;
    case 401: return term ? 2604 : 2603;
    case 421: return 2648;
    case 402: return 2605;
    case 427: return single ? 2649 : 2650;
    case 436: return 2617;
    case 433: return 2616;
    case 434: case 437: return 2618;
    case 435: return r->usMaleAdjust == 1 ? 2619 : 2620;
    case 438: return r->usFemaleAdjust == 1 ? 2619 : 2620;
    default: return 0;
  }
}

}  // namespace orv::cvdialog
