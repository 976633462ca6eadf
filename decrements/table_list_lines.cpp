/*
 * Builds the fixed-column lines of the selection lists, recovers keys from them and strings keys
 * together into zero-separated lists.
 */
#include "decrements/table_list_lines.h"

#include <cstdio>

namespace decrements {

std::string tableListLine(std::string_view key, std::string_view title) {
  char buf[96];
  // The precisions bound the reads, since a string_view need not end in a zero.
  std::snprintf(buf, sizeof buf, "     %-8.*s      %.*s", static_cast<int>(key.size()), key.data(),
                static_cast<int>(title.size()), title.data());
  return buf;
}

std::string keyOfListLine(std::string_view line) {
  // Such a line ends before the key column.
  if (line.size() <= 5) return {};
  std::string key(line.substr(5, 8));
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

void appendToKeyList(std::string& list, std::string_view key) {
  list.append(key);
  list.push_back('\0');
}

}  // namespace decrements
