// Requests to the Packet Manager (the data file's owner) and the notifications it posts.
#pragma once
#include <cstdint>
#include <cstring>

// Command codes, carried in the low 16 bits of the first parameter of WM_USER.
inline constexpr std::uint16_t UC_LIST_TABLES = 0x1008;   // buffer of usLiveTables * 114 bytes -> usLiveTables
inline constexpr std::uint16_t UC_COUNT_TABLES = 0x100F;  // -> usLiveTables
inline constexpr std::uint16_t UC_LOAD = 0x1014;          // -> 0 loaded, 1 failed or built-in tables created
inline constexpr std::uint16_t UC_DATA_MISSING = 0x1031;  // posted to the owner: the data file cannot be opened
inline constexpr std::uint16_t UC_DATA_LOADED = 0x1033;   // posted to the owner: creation finished

// Messages of their own.
inline constexpr std::uint32_t UM_ADD_TABLE = 0x1100;    // TableHeader, n rates -> 0 accepted, 1 refused
inline constexpr std::uint32_t UM_STORE_TABLE = 0x1103;  // posted to itself -> 0 stored, 0xFFFF file error
inline constexpr std::uint32_t UM_FIND_TABLE = 0x1105;   // key, 114-byte buffer -> buffer or 0
inline constexpr std::uint32_t UM_READ_PACKET = 0x1106;  // name, buffer -> 0, 1 none, 2 positioning, 3 reading
inline constexpr std::uint32_t UM_FIND_PACKET = 0x1107;  // name, 18-byte buffer -> buffer or 0
inline constexpr std::uint32_t UM_GET_RATES = 0x110A;    // key, 125 doubles (words 0, 1: shift, column) -> 0..4

// UM_GET_RATES columns.
inline constexpr int RATE_COLUMN_Q = 0;          // the rate as given
inline constexpr int RATE_COLUMN_P = 1;          // 1 - q
inline constexpr int RATE_COLUMN_MONTHLY = 2;    // p^(1/12)
inline constexpr int RATE_COLUMN_SURVIVORS = 3;  // l, 1,000,000 at the lowest age

// The UM_GET_RATES request rides in the rate buffer itself: its first 16-bit word (signed)
// holds the age shift, the second the column; the reply overwrites both.
inline void PackRateRequest(double* rates, std::int16_t shift, std::uint16_t column) {
  std::memcpy(reinterpret_cast<unsigned char*>(rates), &shift, 2);
  std::memcpy(reinterpret_cast<unsigned char*>(rates) + 2, &column, 2);
}
inline void UnpackRateRequest(const double* rates, std::int16_t* shift, std::uint16_t* column) {
  std::memcpy(shift, reinterpret_cast<const unsigned char*>(rates), 2);
  std::memcpy(column, reinterpret_cast<const unsigned char*>(rates) + 2, 2);
}

// The data file's name, next to the program.
inline constexpr char PENSIRO_DAT_NAME[] = "PENSIRO.DAT";
