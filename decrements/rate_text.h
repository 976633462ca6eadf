// A rate as the table display shows it: "%20.8f" without its leading blanks and one leading
// "0", at most 9 characters, then at most two trailing zeros dropped. 0.0125 -> ".012500",
// 1 -> "1.00000", 12.5 -> "12.5000", 0.000000001 -> ".000000".
#pragma once
#include <string>

namespace decrements {

std::string rateText(double rate);

}  // namespace decrements
