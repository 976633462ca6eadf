// The contents of the named packets the program reads:
//   "DECRTYPES"  type names, each zero-terminated, ended by an empty string
//   "NUMSTO250"  labels of 1..250, each in a 4-byte zero-terminated field
//   "Countries"  byte count, then per entry: number byte, zero-terminated name
//   "Prov<n>"    byte count, zero-terminated caption, then entries as in "Countries"
//   "E-MAIL"     pairs of zero-terminated strings (path, label), ended by an empty string
// Decoders check every byte and answer nothing for a malformed packet.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace datafile {

using Bytes = std::vector<std::uint8_t>;

Bytes encodeStringList(const std::vector<std::string>& items);
std::optional<std::vector<std::string>> decodeStringList(std::span<const std::uint8_t> data);

inline constexpr std::size_t kNumberLabelWidth = 4;
Bytes encodeNumberLabels(const std::vector<std::string>& labels);  // labels cut to 3 characters
std::optional<std::vector<std::string>> decodeNumberLabels(std::span<const std::uint8_t> data);

struct NumberedName {
  std::uint8_t number = 0;
  std::string name;
};
struct NumberedList {
  std::string caption;  // "Prov" packets only
  std::vector<NumberedName> entries;
};
Bytes encodeNumberedList(const NumberedList& list, bool withCaption);
std::optional<NumberedList> decodeNumberedList(std::span<const std::uint8_t> data, bool withCaption);

using StringPairs = std::vector<std::pair<std::string, std::string>>;
Bytes encodeStringPairs(const StringPairs& pairs);
std::optional<StringPairs> decodeStringPairs(std::span<const std::uint8_t> data);

}  // namespace datafile
