// The Packet Manager (window id 1001): owns PENSIRO.DAT for the run, starts the other
// managers, and serves tables, packets and rate columns to every other thread.
//
// Requests are sent (WinSendMsg) unless noted; buffers belong to the caller:
//   WM_USER UC_LIST_TABLES  mp2 room for countTables() datafile::TableHeader records -> count
//   WM_USER UC_COUNT_TABLES -> live tables
//   WM_USER UC_LOAD         -> 0 loaded; 1 failed (two boxes, shutdown) or built-ins created
//   UM_ADD_TABLE    mp1 const TableHeader*, mp2 const double[n] -> 0 accepted (stored later), 1 refused
//   UM_STORE_TABLE  posted to itself -> 0 stored, 0xFFFF on a file error (one box)
//   UM_FIND_TABLE   mp1 key, mp2 TableHeader buffer -> the buffer or 0
//   UM_READ_PACKET  mp1 name, mp2 buffer of the packet's size -> 0, 1 none, 2, 3 (boxes)
//   UM_FIND_PACKET  mp1 name, mp2 18-byte buffer (the entry's file form) -> the buffer or 0
//   UM_GET_RATES    mp1 key, mp2 125 doubles whose first two 16-bit words carry the shift
//                   (signed) and the column -> 0 filled, 1 no rates, 2 no table, 3, 4 (boxes)
#pragma once
#include <cstdint>

#include "datafile/file_records.h"

namespace shell {

static_assert(sizeof(datafile::TableHeader) == datafile::kTableHeaderSize,
              "table headers cross threads in their 114-byte form");

// Writes the request words of a UM_GET_RATES buffer.
void setRateRequest(double* buffer, int shift, int column);

}  // namespace shell
