// Any bytes as each named packet the program reads (DECRTYPES, NUMSTO250, Countries,
// Prov<n>, E-MAIL): a decoder answers a value or nothing, never reads past the bytes, and
// what it answers encodes to bytes that decode to the same value again.
#include <cstdint>
#include <span>

#include "datafile/named_packets.h"

using namespace datafile;

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

template <typename Decode, typename Encode>
void roundTrip(std::span<const std::uint8_t> data, Decode decode, Encode encode) {
  const auto value = decode(data);
  if (!value) return;
  const Bytes again = encode(*value);
  const auto second = decode(again);
  require(second && *second == *value);
}

bool operator==(const NumberedList& a, const NumberedList& b) {
  if (a.caption != b.caption || a.entries.size() != b.entries.size()) return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].number != b.entries[i].number || a.entries[i].name != b.entries[i].name) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> d(data, size);
  roundTrip(d, decodeStringList, encodeStringList);
  roundTrip(d, decodeNumberLabels, encodeNumberLabels);
  roundTrip(d, decodeStringPairs, encodeStringPairs);
  for (bool caption : {false, true}) {
    const auto list = decodeNumberedList(d, caption);
    if (!list) continue;
    require(list->entries.size() == d[0]);
    const auto again = decodeNumberedList(encodeNumberedList(*list, caption), caption);
    require(again && *again == *list);
  }
  return 0;
}
