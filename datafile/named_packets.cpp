/*
 * Converts named packets between bytes and C++ values. The string codecs share putString and
 * takeString, the latter moving a position forward so that a decoder can walk the packet field by
 * field. Decoders stop at the list's end marker or entry count, and answer nothing when the data
 * runs out first.
 */
#include "datafile/named_packets.h"

#include <algorithm>

namespace datafile {
namespace {

// A zero inside `s` would end the string early when it is read back.
void putString(Bytes& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

// The zero-terminated string at `pos`, or nothing when no terminator follows.
std::optional<std::string> takeString(std::span<const std::uint8_t> d, std::size_t& pos) {
  // `pos` may equal the size, which finds no terminator, but must not exceed it.
  auto end = std::find(d.begin() + static_cast<std::ptrdiff_t>(pos), d.end(), 0);
  if (end == d.end()) return std::nullopt;
  std::string s(d.begin() + static_cast<std::ptrdiff_t>(pos), end);
  pos = static_cast<std::size_t>(end - d.begin()) + 1;
  return s;
}

}  // namespace

// {"AB", "C"} becomes 41 42 00 43 00 00 in hex. An empty item would read back as the end of the
// list.
Bytes encodeStringList(const std::vector<std::string>& items) {
  Bytes out;
  for (const auto& s : items) putString(out, s);
  out.push_back(0);
  return out;
}

std::optional<std::vector<std::string>> decodeStringList(std::span<const std::uint8_t> d) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  while (pos < d.size()) {
    auto s = takeString(d, pos);
    if (!s) return std::nullopt;
    // Bytes after the closing empty string are ignored.
    if (s->empty()) return items;
    items.push_back(std::move(*s));
  }
  // The data ended without the closing empty string; an empty packet ends up here too.
  return std::nullopt;
}

Bytes encodeNumberLabels(const std::vector<std::string>& labels) {
  // The zero fill supplies the terminators: "7" becomes 37 00 00 00 in hex.
  Bytes out(labels.size() * kNumberLabelWidth, 0);
  for (std::size_t i = 0; i < labels.size(); ++i)
    std::copy_n(labels[i].begin(), std::min<std::size_t>(labels[i].size(), kNumberLabelWidth - 1),
                out.begin() + static_cast<std::ptrdiff_t>(i * kNumberLabelWidth));
  return out;
}

std::optional<std::vector<std::string>> decodeNumberLabels(std::span<const std::uint8_t> d) {
  if (d.size() % kNumberLabelWidth != 0) return std::nullopt;
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < d.size(); i += kNumberLabelWidth) {
    std::size_t pos = i;
    // The view stops at the end of this field, so a missing terminator cannot borrow one from the
    // next label. It starts at 0 to keep `pos` absolute.
    auto s = takeString(d.subspan(0, i + kNumberLabelWidth), pos);
    if (!s) return std::nullopt;
    labels.push_back(std::move(*s));
  }
  return labels;
}

Bytes encodeNumberedList(const NumberedList& list, bool withCaption) {
  Bytes out;
  // The count is a single byte, so a list must have at most 255 entries.
  out.push_back(static_cast<std::uint8_t>(list.entries.size()));
  if (withCaption) putString(out, list.caption);
  for (const auto& e : list.entries) {
    out.push_back(e.number);
    putString(out, e.name);
  }
  return out;
}

std::optional<NumberedList> decodeNumberedList(std::span<const std::uint8_t> d, bool withCaption) {
  if (d.empty()) return std::nullopt;
  NumberedList list;
  std::size_t pos = 1;
  if (withCaption) {
    auto c = takeString(d, pos);
    if (!c) return std::nullopt;
    list.caption = std::move(*c);
  }
  for (int i = 0; i < d[0]; ++i) {
    // Guards the read of the number byte; takeString itself handles a packet that ends right after
    // it.
    if (pos >= d.size()) return std::nullopt;
    NumberedName e;
    e.number = d[pos++];
    auto s = takeString(d, pos);
    if (!s) return std::nullopt;
    e.name = std::move(*s);
    list.entries.push_back(std::move(e));
  }
  return list;
}

Bytes encodeStringPairs(const StringPairs& pairs) {
  Bytes out;
  for (const auto& [path, label] : pairs) {
    putString(out, path);
    putString(out, label);
  }
  out.push_back(0);
  return out;
}

std::optional<StringPairs> decodeStringPairs(std::span<const std::uint8_t> d) {
  StringPairs pairs;
  std::size_t pos = 0;
  while (pos < d.size()) {
    auto path = takeString(d, pos);
    if (!path) return std::nullopt;
    // Only an empty path ends the list; an empty label is an ordinary value.
    if (path->empty()) return pairs;
    auto label = takeString(d, pos);
    if (!label) return std::nullopt;
    pairs.emplace_back(std::move(*path), std::move(*label));
  }
  return std::nullopt;
}

}  // namespace datafile
