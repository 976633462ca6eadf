// Requests to the Print Manager (WM_USER with the code in the low word of mp1; the high
// word is the phase of a copied request, or the text listing's font) and its status text.
#pragma once
#include <cstdint>

#include "pensiro/main_window_messages.h"  // UM_STATUS_TEXT: the Print Manager's status, line 0
#include "pensiro/shell_messages.h"  // PRINT_VALUATION

inline constexpr std::uint16_t PRINT_INTERNET_SUMMARY = 0x1020;  // CONNECTDATA, copied
inline constexpr std::uint16_t PRINT_DECREMENT_TABLES = 0x1021;  // key texts ended by an empty one, copied
inline constexpr std::uint16_t PRINT_TEXT_LINES = 0x1022;        // pool array of pool lines; freed by the Print Manager
inline constexpr std::uint16_t PRINT_FILE_LIST = 0x102E;         // the file tools' record, read in place

// The document name of every listing.
inline constexpr char PRINT_DOCUMENT_NAME[] = "Orvello Printer Listing";
