// Keys typed into the example dialog's digits-only field and what the field then holds; the
// headless tests and the Qt view tests run the same table.
#pragma once
#include <string>
#include <vector>

namespace filter_cases {

struct Case {
  const char* what;
  std::string typed;      // printable characters; "\b" is Backspace, "\n" Enter, "\t" Tab
  std::string fieldText;  // the count field afterwards (it starts empty)
  bool focusMovedOn;      // the focus left the field (to the frequency list)
};

inline const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"digits pass", "123", "123", false},
      {"letters and signs are swallowed", "1a-2.b3", "123", false},
      {"space is swallowed", "4 5", "45", false},
      {"backspace passes", "12\b3", "13", false},
      {"the limit of five stops the sixth digit", "1234567", "12345", false},
      {"Enter is changed into Tab", "7\n", "7", true},
      {"Tab passes", "8\t", "8", true},
  };
  return c;
}

}  // namespace filter_cases
