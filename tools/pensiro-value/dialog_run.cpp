/*
 * Values a case by operating the real dialog inside a headless copy of the program. runDialog sets
 * up a temporary folder with the data file and profiles, starts the program's threads, opens the
 * dialog and lets Driver enter the settings in the order given. After each entry it waits for the
 * program to settle and looks for new error boxes; the first failure ends the entry. When all were
 * taken, the texts of the visible result controls become the output lines, and dialog and program
 * are shut down in that order.
 */
#include "dialog_run.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "case_runs.h"
#include "pensiro/calc_messages.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/services/profile.h"
#include "platform/services/user_profile.h"
#include "platform/testing/user_input.h"
#include "platform/window.h"
#include "setting_table.h"
#include "shell/testing/headless_program.h"
#include "user_text.h"
#include "valuation_dialog/cv_dialog.h"
#include "valuation_dialog/cv_templates.h"

namespace pensiro_value {

namespace {

using namespace platform;
namespace ut = platform::testing;
using orv::valuation::ControlId;

// A folder of its own for the program's files, gone afterwards.
struct Scratch {
  // mkdtemp fills in the name in place. On failure path stays empty, which runDialog checks and
  // the destructor uses to remove nothing.
  Scratch() {
    std::string t = (std::filesystem::temp_directory_path() / "pensiro-value-XXXXXX").string();
    if (::mkdtemp(t.data())) path = t;
  }
  ~Scratch() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The code combines two flags: 0 and 1 put the symbol before or after the amount without a space,
// 2 and 3 do the same with one.
const char* iCurrency(const orv::valuation::NationalSettings& n) {
  if (n.fCurrencyFirst) return n.fCurrencySpace ? "2" : "0";
  return n.fCurrencySpace ? "3" : "1";
}

// The national settings the tool took, as the program reads them from the user profile.
void writeNational(Profile& p, const orv::valuation::NationalSettings& n) {
  p.writeString(kNationalApp, "sCurrency", n.szCurrency);
  p.writeString(kNationalApp, "sDecimal", n.szDecimal);
  p.writeString(kNationalApp, "sThousand", n.szThousand);
  p.writeString(kNationalApp, "iDigits", n.szDigits);
  p.writeString(kNationalApp, "iLzero", n.fNoLeadingZero ? "0" : "1");
  p.writeString(kNationalApp, "iCurrency", iCurrency(n));
}

// The fields that share one text with a twin shown in their place.
ControlId twinOf(ControlId id) {
  switch (id) {
    case cvid::RefundAmount: return cvid::RefundAmountInt;
    case cvid::RefundAmountInt: return cvid::RefundAmount;
    case cvid::BenefitAmount: return cvid::BenefitAmountInt;
    case cvid::BenefitAmountInt: return cvid::BenefitAmount;
    default: return 0;
  }
}

// The dialog's item for a list text as the tool takes it (the short forms too).
long itemFor(WindowHandle d, ControlId id, const std::string& value) {
  // The dialog's items end in a blank, so the search adds one to the value. Short forms are tried
  // second under their long text: "For # of years" is not found and becomes "For a number of
  // years". Returns -1 if neither is in the list.
  const auto items = ut::items(d, id);
  auto find = [&](const std::string& v) -> long {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == v + " ") return static_cast<long>(i);
    return -1;
  };
  long i = find(value);
  if (i < 0 && value == "Unadjusted") i = find("Without Adjustment");
  if (i < 0 && value == "For # of payments") i = find("For a number of payments");
  if (i < 0 && value == "For # of years") i = find("For a number of years");
  return i;
}

// Table items are matched by the key text their item handle points to, not by the title shown.
// Items without a handle are passed over; -1 means the key is not in the list.
long tableItem(WindowHandle d, ControlId id, const std::string& key) {
  const MResult n = sendDialogItemMessage(d, id, msg::ListQueryItemCount);
  for (MResult i = 0; i < n; ++i) {
    const char* k = mpToPtr<const char>(sendDialogItemMessage(d, id, msg::ListQueryItemHandle, static_cast<MParam>(i)));
    if (k && key == k) return static_cast<long>(i);
  }
  return -1;
}

class Driver {
 public:
  Driver(shell::testing::HeadlessProgram& program, WindowHandle dialog) : program_(program), d_(dialog) {}

  bool settle() {
    return program_.settle(shell::Manager::Calc) && program_.settle(shell::Manager::Calc);
  }

  // One setting as a user enters it; false with `usage` set when the dialog cannot take it.
  bool apply(const Setting& s, const std::string& value, std::string& usage) {
    const std::string name(s.name);
    if (s.form == ValueForm::Choice || s.form == ValueForm::TableKey) {
      const long i = s.form == ValueForm::TableKey ? tableItem(d_, s.control, value) : itemFor(d_, s.control, value);
      if (i < 0 || !ut::chooseItem(d_, s.control, static_cast<std::size_t>(i))) {
        usage = name + ": the dialog's list offers no " + pensiro_value::quoted(value) + " here";
        return false;
      }
      return true;
    }
    ControlId id = s.control;
    // When the named field is hidden but its twin is shown, the entry goes to the twin, so either
    // setting name works.
    if (!ut::isVisible(d_, id) && twinOf(id) && ut::isVisible(d_, twinOf(id))) id = twinOf(id);
    if (!ut::focus(d_, id)) {
      usage = name + ": the dialog does not show this field for the case as it stands";
      return false;
    }
    if (ut::isReadOnly(d_, id)) {
      usage = name + ": the field is read-only for the case as it stands";
      return false;
    }
    // Empties the field from its end before typing, with one Backspace more than the text's
    // length: "1200" gets five. The count is taken once, before the first key press.
    ut::pressKey(ut::Key::End);
    for (std::size_t i = ut::text(d_, id).size() + 1; i > 0; --i) ut::pressKey(ut::Key::Backspace);
    ut::typeText(value);
    ut::pressKey(ut::Key::Tab);
    return true;
  }

 private:
  shell::testing::HeadlessProgram& program_;
  WindowHandle d_;
};

void add(DialogResult& r, WindowHandle d, const char* name, std::uint16_t id) {
  // A hidden control yields no line, so the set of lines varies with the case.
  if (ut::isVisible(d, id)) r.lines.push_back({name, ut::text(d, id)});
}

}  // namespace

DialogResult runDialog(const std::filesystem::path& dat, const CaseOptions& options,
                       const std::vector<std::string>& settings) {
  DialogResult result;
  // Declared before the profiles and the program, so it is destroyed after them and the folder
  // outlasts everything that uses its files.
  Scratch scratch;
  std::error_code ec;
  // The program works on a copy, so nothing it does can change the caller's data file.
  if (scratch.path.empty() || !std::filesystem::copy_file(dat, scratch.path / "PENSIRO.DAT", ec)) {
    result.status = 2;
    result.usage = "cannot read the data file " + pensiro_value::quoted(dat.string()) + (ec ? ": " + ec.message() : "");
    return result;
  }
  auto user = Profile::open(scratch.path / "user.ini", ec);
  auto program = Profile::open(scratch.path / "PENSIRO.INI", ec);
  if (!user || !program) {
    result.status = 2;
    result.usage = "cannot make the program's profiles: " + ec.message();
    return result;
  }
  // The profiles are filled before the program starts and the dialog opens, so that both find the
  // case's settings there.
  writeNational(*user, options.national);
  program->writeString("ORVELL", "DatePref", options.dayFirst ? "D" : "M");

  ScreenSize wide{1024, 768};
  setScreenSize(wide);
  shell::testing::HeadlessSetup setup = shell::testing::setupIn(scratch.path);
  setup.userProfile = user.get();
  shell::testing::HeadlessProgram run(setup);
  if (!run.startAndWaitRunning()) {
    result.status = 2;
    result.usage = "the program's threads did not start";
    return result;
  }
  orv::cvdialog::CvDialogContext c;
  c.pool = run.context().pool;
  c.poolMutex = run.context().poolMutex;
  c.hwndCalcManager = run.manager(shell::Manager::Calc);
  c.hwndPacketManager = run.manager(shell::Manager::Packet);
  c.profile = program.get();
  c.userProfile = user.get();
  c.today = options.today;
  std::vector<std::pair<std::string, std::string>> boxes;
  // Error boxes are recorded instead of shown, so no box waits for an answer. The lambda holds a
  // reference to boxes, which must outlive the dialog.
  c.errorBox = [&boxes](WindowHandle, const std::string& t, const std::string& x) { boxes.emplace_back(t, x); };
  const WindowHandle d = orv::cvdialog::loadCvDialog(c, orv::cvdialog::cvTemplateId(static_cast<std::uint16_t>(options.mode), true));
  if (!d) {
    result.status = 2;
    result.usage = "the dialog could not open";
  } else {
    showWindow(d, true);
    Driver driver(run, d);
    driver.settle();
    for (const std::string& arg : settings) {
      std::string key, value;
      // A failed split leaves key empty, and the message below uses that to choose between a
      // malformed argument and an unknown setting.
      const Setting* s = splitSetting(arg, key, value) ? findSetting(key) : nullptr;
      if (!s) {
        result.status = 2;
        result.usage = s || !key.empty() ? ToolCase::unknownSetting(key) : "expected SETTING=VALUE, got " + pensiro_value::quoted(arg);
        break;
      }
      // Only boxes added after this count belong to the current entry. With 0 before and 2 after,
      // both are reported under this key.
      const std::size_t before = boxes.size();
      if (!driver.apply(*s, value, result.usage)) {
        result.status = 2;
        break;
      }
      driver.settle();
      if (boxes.size() > before) {
        // The dialog puts the user back into the field: the rest cannot be entered.
        for (std::size_t i = before; i < boxes.size(); ++i)
          result.errors.push_back(escaped(key + ": " + boxes[i].first + ": " + boxes[i].second));
        result.status = 1;
        break;
      }
    }
    // Results are read only if every setting was entered; a half-entered case shows nothing.
    if (result.status == 0) {
      add(result, d, "present_value", cvid::PresentValue);
      add(result, d, "effective_rate", cvid::EffectiveRate);
      add(result, d, "amount_other", cvid::AmountOther);
      add(result, d, "change_other", cvid::AdjustOther);
      add(result, d, "current_age", cvid::PrimaryAge);
      add(result, d, "joint_current_age", cvid::JointAge);
      // The note is spread over two controls; the visibility of the first decides for both.
      if (ut::isVisible(d, 343)) result.lines.push_back({"first_payment_note", ut::text(d, 343) + " " + ut::text(d, 344)});
      // An empty present value counts as status 1 even without an error box; the lines gathered so
      // far are kept.
      if (ut::text(d, cvid::PresentValue).empty()) result.status = 1;
    }
    // Reached after a failed entry too, as the loop only breaks. The dialog uses the program's
    // memory pool and manager windows, so it must go before the shutdown below.
    sendMessage(d, msg::Command, 1, 0);
    destroyWindow(d);
  }
  run.beginShutdown(0);
  run.finish();
  return result;
}

int runOneInDialog(const std::filesystem::path& dat, const CaseOptions& options,
                   const std::vector<std::string>& settings) {
  const DialogResult r = runDialog(dat, options, settings);
  for (const std::string& e : r.errors) std::cerr << "error: " << e << "\n";
  if (!r.usage.empty()) std::cerr << "pensiro-value: " << r.usage << "\n";
  if (r.status != 0 && r.status != 1) return r.status;
  // Recorded errors suppress the value lines. Status 1 without errors, an empty present value,
  // still prints what the dialog showed.
  if (!r.errors.empty()) return 1;
  for (const DialogLine& l : r.lines) std::cout << l.name << ": " << l.text << "\n";
  return r.status;
}

}  // namespace pensiro_value
