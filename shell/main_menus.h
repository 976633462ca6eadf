// The main window's two menus (benefit valuation and the corporate pension plan outline),
// its accelerator table, and the government items the outline shows for the configured
// country and province.
#pragma once
#include <cstdint>

#include "platform/menu.h"

namespace shell {

// Menu 1 as the main window sets it: 201, 203, 205, 206 disabled; 305, 306 removed; the
// newsgroup items and their separator removed without "SOUPFILES".
platform::Menu benefitMenu(bool soupFiles);
// Menu 5 with only the government item(s) for country c, province p, disabled.
platform::Menu corporateMenu(int country, int province);
platform::AcceleratorTable mainAccelerators();

// Takes the government items (105 to 109) out of the outline's Environment menu and puts
// in, disabled at positions 5 and 6, those for country c and province p.
void setGovernmentItems(platform::Menu& menu, int country, int province);

// Removes the item (anywhere in the menu); 705 takes its separator 704 along.
bool removeMenuItem(platform::Menu& menu, std::uint16_t id);

inline constexpr char kCorporateTitle[] = "Orvello - Outline of Corporate Pension Plan Valuation Program";
inline constexpr char kCorporateStatus[] = "Press F4 to return to Benefit Valuation Mode";

}  // namespace shell
