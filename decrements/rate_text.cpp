/*
 * Prints a rate wide, then shortens the text, so digits beyond the cut are dropped, not rounded.
 */
#include "decrements/rate_text.h"

#include <cstdio>

namespace decrements {

std::string rateText(double rate) {
  // The largest double has 309 digits before the point, so its text fits.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%20.8f", rate);
  std::string s(buf);
  s.erase(0, s.find_first_not_of(' '));
  if (!s.empty() && s[0] == '0') s.erase(0, 1);
  if (s.size() > 9) s.resize(9);
  if (s.size() == 9 && s[8] == '0') {
    s.pop_back();
    if (s.back() == '0') s.pop_back();
  }
  return s;
}

}  // namespace decrements
