/*
 * Lets the user choose country, province and date order in a modal dialog and writes the result to
 * the profile. Start-up hangs a pool-allocated record on the window's slot 0 and fills the
 * controls from the profile and the data file's packets; later messages find their state through
 * that slot. Choosing a country reloads the province list, and a name picked in a list is turned
 * back into its number by reading the packet again. OK, Cancel and closing the window all end in
 * `finish`, which saves only on OK and then frees the record.
 */
#include "shell/config_dialog.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "datafile/named_packets.h"
#include "pensiro/main_window_messages.h"
#include "pensiro/packet_messages.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/window_input.h"
#include "shell/packet_reading.h"

namespace shell {

using namespace platform;

namespace {

constexpr char kApp[] = "ORVELL";

// The state of one open dialog. The start values are what the profile held, so that `finish` can
// tell whether country or province changed; the names hold the last accepted choice, so that
// choosing it again does nothing.
struct ConfigRecord {
  std::uint16_t usSize = sizeof(ConfigRecord);
  AppContext* ctx = nullptr;
  char startPref = 'M', pref = 'M';
  std::uint8_t startCountry = 1, startProvince = 8, country = 1, province = 8;
  char szCountry[80] = {};
  char szProvince[80] = {};
  int filling = 0;  // the lists' own notifications while they are filled are not choices
};

// Marks the lists as being filled for as long as it lives, on early returns too. It counts instead
// of setting a flag because guards nest: `initialise` holds one while `fillProvinces` takes its
// own, and the inner one going from 2 back to 1 must not let notifications through.
struct Filling {
  explicit Filling(ConfigRecord& r) : r_(r) { ++r_.filling; }
  ~Filling() { --r_.filling; }
  ConfigRecord& r_;
};

// Cuts a name to 79 characters and always ends it with NUL.
void copyName(char (&dst)[80], const std::string& s) { std::snprintf(dst, sizeof dst, "%s", s.c_str()); }

// A packet read into a pool block of `size` bytes; empty when the packet is missing.
std::optional<datafile::NumberedList> readList(AppContext& ctx, const std::string& name, std::size_t size,
                                               bool caption) {
  // A packet larger than the block is not read: the Packet Manager would copy all of it.
  auto bytes = readPacketBytes(ctx, name.c_str(), size);
  if (!bytes) return std::nullopt;
  // Pads the packet with zeros to the full block, so the decoder is given `size` bytes whatever
  // the packet's length: 300 bytes read for a block of 2000 are followed by 1700 zeros.
  bytes->resize(size, 0);
  return datafile::decodeNumberedList(*bytes, caption);
}

// Country 2 gives "Prov2". Filling the list and looking up a chosen province both go through here,
// so they read the same packet.
std::string provPacket(int country) { return "Prov" + std::to_string(country); }

void showProvince(WindowHandle d, bool show) {
  showWindow(dialogItem(d, cfg::ProvinceLabel), show);
  showWindow(dialogItem(d, cfg::Province), show);
}

// Fills the province list from "Prov<country>"; selects `select` (by number), or the first
// entry when `first`. False (list hidden) when the country has none.
bool fillProvinces(ConfigRecord& r, WindowHandle d, std::size_t blockSize, bool first) {
  Filling guard(r);
  auto list = readList(*r.ctx, provPacket(r.country), blockSize, true);
  const WindowHandle lb = dialogItem(d, cfg::Province);
  // Without a packet the label and list are hidden and the function returns before touching the
  // old entries or the record's province.
  if (!list) {
    showProvince(d, false);
    return false;
  }
  sendMessage(lb, msg::ListDeleteAll);
  setDialogItemText(d, cfg::ProvinceLabel, list->caption);
  for (std::size_t i = 0; i < list->entries.size(); ++i) {
    const auto& e = list->entries[i];
    insertItem(lb, e.name);
    // After a change of country the old number means nothing in the new list, so entry 0 is taken
    // and its number stored. At start-up the saved number is searched for instead; if no entry has
    // it, nothing is selected and the number stays as it was.
    if (first ? i == 0 : e.number == r.province) {
      sendMessage(lb, msg::ListSelectItem, i, 1);
      r.province = e.number;
      copyName(r.szProvince, e.name);
    }
  }
  showProvince(d, true);
  return true;
}

void initialise(WindowHandle d, AppContext& ctx) {
  // The record is built in pool memory, so `delete` must not be used on it: `finish` calls the
  // destructor itself and returns the block with the same size.
  auto* r = new (poolAllocate(ctx, sizeof(ConfigRecord))) ConfigRecord;
  r->ctx = &ctx;
  // From here on ConfigDialogProc finds the record; messages that come earlier get default
  // processing.
  setWindowPtr(d, 0, r);
  setAcceleratorTable(d, dialogAccelerators());
  const ScreenSize screen = screenSize();
  Rect rc = windowRect(d);
  // Centres the dialog: 400 wide on a screen of 1024 gives x = 312.
  rc.x = (screen.cx - rc.cx) / 2;
  rc.y = (screen.cy - rc.cy) / 2;
  setWindowRect(d, rc);

  char pref = 'M';
  if (ctx.profile) ctx.profile->queryData(kApp, "DatePref", &pref, 1);
  // Anything but 'D' counts as month first.
  r->startPref = r->pref = pref == 'D' ? 'D' : 'M';
  sendDialogItemMessage(d, r->pref == 'D' ? cfg::DayFirst : cfg::MonthFirst, msg::ButtonSetCheck, 1);

  // Country 1 and province 8 are the values used when there is no profile. The two bytes keep this
  // order, country then province, when `finish` writes them back.
  std::uint8_t ps[2] = {1, 8};
  if (ctx.profile) ctx.profile->queryData(kApp, "ProvState", ps, 2);
  r->startCountry = r->country = ps[0];
  r->startProvince = r->province = ps[1];

  // The template still creates the sound controls; hiding them here keeps them out of the user's
  // sight.
  for (std::uint16_t id : {cfg::SoundGroup, cfg::SoundEnabled, cfg::SoundSilent, cfg::VolumeLabel, cfg::Volume,
                           cfg::SoundTest})
    showWindow(dialogItem(d, id), false);

  // Held to the end of the function, so selecting the saved country below does not run
  // `countryChosen`, which would replace the saved province with the first in the list.
  Filling guard(*r);
  if (auto countries = readList(ctx, "Countries", 2000, false)) {
    const WindowHandle lb = dialogItem(d, cfg::Country);
    for (std::size_t i = 0; i < countries->entries.size(); ++i) {
      insertItem(lb, countries->entries[i].name);
      if (countries->entries[i].number == r->country) {
        sendMessage(lb, msg::ListSelectItem, i, 1);
        copyName(r->szCountry, countries->entries[i].name);
      }
    }
  }
  fillProvinces(*r, d, 2000, false);
}

// Takes over a newly selected country. The list yields only a name, so the number comes from the
// "Countries" packet; if that cannot be read, the record keeps the old country.
void countryChosen(ConfigRecord& r, WindowHandle d) {
  const WindowHandle lb = dialogItem(d, cfg::Country);
  const MResult sel = selectedItem(lb);
  if (sel == kListNone) return;
  const std::string name = itemText(lb, sel);
  // Choosing the current country again must not reset the province to the first entry.
  if (name == r.szCountry) return;
  auto countries = readList(*r.ctx, "Countries", 1000, false);
  if (!countries) return;
  for (const auto& e : countries->entries) {
    if (e.name != name) continue;
    r.country = e.number;
    copyName(r.szCountry, e.name);
    fillProvinces(r, d, 1000, true);  // without a list the province number stays
    return;
  }
}

void provinceChosen(ConfigRecord& r, WindowHandle d) {
  const WindowHandle lb = dialogItem(d, cfg::Province);
  const MResult sel = selectedItem(lb);
  if (sel == kListNone) return;
  const std::string name = itemText(lb, sel);
  if (name == r.szProvince) return;
  copyName(r.szProvince, name);
  // Looks the name up under the record's current country, since province numbers belong to that
  // country's packet.
  if (auto list = readList(*r.ctx, provPacket(r.country), 1000, true))
    for (const auto& e : list->entries)
      if (e.name == name) r.province = e.number;
}

// Ends the dialog for OK, Cancel and Close; `r` is invalid afterwards, so callers must return
// without using it.
void finish(ConfigRecord* r, WindowHandle d, bool ok) {
  // Taken out of the record now, because the pool is still needed once the record has been
  // destroyed.
  AppContext& ctx = *r->ctx;
  setAcceleratorTable(d, {});
  if (ok && ctx.profile) {
    // Written on every OK with fixed bytes; the hidden sound controls are not consulted.
    const std::uint8_t sound[2] = {0, 131};
    ctx.profile->writeData(kApp, "Sound", sound, 2);
    // The button itself is asked, not the record, whose `pref` is not updated by clicks.
    const char pref = sendDialogItemMessage(d, cfg::DayFirst, msg::ButtonQueryCheck) ? 'D' : 'M';
    ctx.profile->writeData(kApp, "DatePref", &pref, 1);
    // Compares values, not actions. From 1/8, going to country 2 and back to 1 leaves the first
    // province of "Prov1", so the pair is written unless that province is 8.
    if (r->country != r->startCountry || r->province != r->startProvince) {
      const std::uint8_t ps[2] = {r->country, r->province};
      ctx.profile->writeData(kApp, "ProvState", ps, 2);
    }
  }
  // The slot is emptied before the record is freed, so a message arriving while the dialog is
  // dismissed falls to default processing instead of reading freed memory.
  setWindowWord(d, 0, 0);
  r->~ConfigRecord();
  poolFree(ctx, r, sizeof(ConfigRecord));
  dismissDialog(d, ok ? kDidOk : kDidCancel);
}

// Moves the mark between the two date buttons: one is set, the other cleared, so a click never
// leaves both marked.
void check(WindowHandle d, std::uint16_t on, std::uint16_t off) {
  sendDialogItemMessage(d, on, msg::ButtonSetCheck, 1);
  sendDialogItemMessage(d, off, msg::ButtonSetCheck, 0);
}

}  // namespace

AcceleratorTable dialogAccelerators() { return dialogKeyTable(cfg::Help, cfg::Ok, cfg::Cancel); }

DialogTemplate configurationTemplate() {
  using CK = ControlKind;
  DialogTemplate t;
  t.id = cfg::Template;
  t.title = "Program Configuration";
  t.rect = Rect{0, 0, 260, 176};
  // A style passed here replaces the default instead of adding to it, which is why the entries
  // with ws::Group repeat ws::Visible.
  auto c = [](std::uint16_t id, CK kind, const char* text, Rect r, std::uint32_t style = ws::Visible) {
    return ControlTemplate{id, kind, text, style, r};
  };
  // The province label starts empty; `fillProvinces` sets it from the packet's caption, so it can
  // differ by country.
  t.controls = {
      c(cfg::LegislativeGroup, CK::GroupBox, "Legislative Environment", {6, 4, 248, 58}),
      c(cfg::CountryLabel, CK::Static, "Country", {14, 18, 80, 10}),
      c(cfg::Country, CK::DropDownList, "", {100, 16, 146, 14}, ws::Visible | ws::Group),
      c(cfg::ProvinceLabel, CK::Static, "", {14, 38, 84, 10}),
      c(cfg::Province, CK::DropDownList, "", {100, 36, 146, 14}, ws::Visible | ws::Group),
      c(cfg::DateGroup, CK::GroupBox, "Date Preference", {6, 66, 120, 46}),
      c(cfg::DayFirst, CK::RadioButton, "~dd/mm/yy dates", {14, 80, 108, 12}, ws::Visible | ws::Group),
      c(cfg::MonthFirst, CK::RadioButton, "~mm/dd/yy dates", {14, 94, 108, 12}),
      c(cfg::SoundGroup, CK::GroupBox, "Program Sounds", {134, 66, 120, 82}),
      c(cfg::SoundEnabled, CK::RadioButton, "Enabled", {142, 80, 100, 12}, ws::Visible | ws::Group),
      c(cfg::SoundSilent, CK::RadioButton, "Silent", {142, 94, 100, 12}),
      c(cfg::VolumeLabel, CK::Static, "Volume", {142, 108, 100, 10}),
      c(cfg::Volume, CK::Slider, "", {142, 118, 100, 12}, ws::Visible | ws::Group),
      c(cfg::SoundTest, CK::PushButton, "Test", {142, 132, 50, 14}, ws::Visible | ws::Group),
      c(cfg::Ok, CK::PushButton, "OK", {6, 156, 50, 16}, ws::Visible | ws::Group | cs::DefaultButton),
      c(cfg::Cancel, CK::PushButton, "Cancel", {62, 156, 50, 16}),
      c(cfg::Help, CK::PushButton, "Help", {118, 156, 50, 16}),
  };
  return t;
}

MResult ConfigDialogProc(WindowHandle d, MsgId m, MParam mp1, MParam mp2) {
  if (m == msg::InitDialog) {
    // `mp2` is the context given to `dialogBox`. If it is null no record is made and later
    // messages take the default path.
    if (auto* ctx = mpToPtr<AppContext>(mp2)) initialise(d, *ctx);
    return 0;
  }
  auto* r = windowPtr<ConfigRecord>(d, 0);
  if (!r) return defaultDialogProc(d, m, mp1, mp2);
  switch (m) {
    case msg::Control:
      if (r->filling) return 0;
      if (highWord(mp1) == notify::Select && lowWord(mp1) == cfg::Country) countryChosen(*r, d);
      else if (highWord(mp1) == notify::Select && lowWord(mp1) == cfg::Province) provinceChosen(*r, d);
      else if (highWord(mp1) == notify::Clicked && lowWord(mp1) == cfg::DayFirst) check(d, cfg::DayFirst, cfg::MonthFirst);
      else if (highWord(mp1) == notify::Clicked && lowWord(mp1) == cfg::MonthFirst) check(d, cfg::MonthFirst, cfg::DayFirst);
      return 0;
    case msg::Command:
      switch (lowWord(mp1)) {
        case cfg::Ok: finish(r, d, true); return 0;
        case cfg::Cancel: finish(r, d, false); return 0;
        case cfg::Help:
          if (r->ctx->helpInstance) postMessage(r->ctx->helpInstance, hm::DisplayHelp, PANEL_CONFIGURATION, 0);
          return 0;
        default: return 0;
      }
    case msg::Activate:
      // Tells the help instance which window is active, or 0 when this dialog loses activation;
      // default processing still follows.
      if (r->ctx->helpInstance) postMessage(r->ctx->helpInstance, hm::SetActiveWindow, mp1 ? d : 0, 0);
      return defaultDialogProc(d, m, mp1, mp2);
    case msg::Close:
      finish(r, d, false);
      return 0;
    default:
      return defaultDialogProc(d, m, mp1, mp2);
  }
}

MResult runConfigurationDialog(AppContext& ctx, WindowHandle owner) {
  return dialogBox(kDesktop, owner, ConfigDialogProc, configurationTemplate(), &ctx);
}

}  // namespace shell
