/*
 * Reads the article headers waiting under "titles" into groups of parsed articles. readHeaderFiles
 * walks the lines of "areas", opens the ".IDX" file that a prefix names, passes its non-empty
 * lines through parseHeaderLine and sorts the result. Group lines and articles share one item
 * count, and truncated tells the caller that reading stopped at a limit. Missing files give fewer
 * groups or none, not an error.
 */
#include "news/header_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "news/area_names.h"
#include "news/header_lines.h"

namespace news {

namespace {

std::string upper(std::string s, std::size_t n = std::string::npos) {
  s = s.substr(0, n);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

HeaderArticle parseHeaderLine(const std::string& line) {
  HeaderArticle a;
  std::size_t tab = line.find('\t');
  std::string subject = line.size() > 1 ? line.substr(1, tab == std::string::npos ? std::string::npos : tab - 1) : "";
  std::string head = upper(line, 4);
  // For "xRe: Warp 4" the upper-cased head is "XRE:", so three characters go from "Re: Warp 4",
  // and the blank left in front goes with the next erase.
  std::size_t skip = head.find("RE: ") != std::string::npos ? 4 : head.find("RE:") != std::string::npos ? 3 : 0;
  subject.erase(0, std::min(skip, subject.size()));
  std::size_t first = subject.find_first_not_of(' ');
  subject.erase(0, first == std::string::npos ? subject.size() : first);
  a.text = "     " + subject;
  std::size_t last = line.rfind('\t');
  std::string field = last == std::string::npos ? line : line.substr(last + 1);
  std::uint64_t v = 0;
  // The limit is applied after each digit, so a long run of digits stays at 0xFFFFFFFF instead of
  // wrapping. A field that does not start with a digit after its blanks gives 0.
  for (std::size_t i = field.find_first_not_of(' '); i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
    v = std::min<std::uint64_t>(v * 10 + (field[i] - '0'), 0xFFFFFFFFu);
  a.number = static_cast<std::uint32_t>(v);
  return a;
}

HeaderReview readHeaderFiles(const std::filesystem::path& soupDir) {
  HeaderReview review;
  const std::filesystem::path titles = soupDir / "titles";
  std::error_code ec;
  std::ifstream areas;
  if (std::filesystem::is_regular_file(titles / "areas", ec)) areas.open(titles / "areas", std::ios::binary);
  std::size_t items = 0;
  std::string line;
  while (areas && readLinePiece(areas, line)) {
    trimLine(line);
    std::size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos) continue;
    std::size_t b = line.find_first_of(" \t", a);
    std::string prefix = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
    std::size_t c = b == std::string::npos ? b : line.find_first_not_of(" \t", b);
    std::string name = c == std::string::npos ? "" : line.substr(c, line.find_first_of(" \t", c) - c);
    if (!isSafeAreaName(prefix)) continue;
    std::ifstream idx;
    if (std::filesystem::is_regular_file(titles / (prefix + ".IDX"), ec)) idx.open(titles / (prefix + ".IDX"), std::ios::binary);
    if (!idx.is_open()) continue;
    if (review.groups.size() == kMaxReviewGroups || items == kMaxReviewItems) {
      review.truncated = true;
      break;
    }
    HeaderGroup group;
    group.name = name;
    ++items;
    std::string article;
    while (readLinePiece(idx, article, 999)) {
      trimLine(article);
      if (article.empty()) continue;
      // This leaves only the inner loop: the group read so far is still sorted and kept, and the
      // next one with an index file ends the outer loop.
      if (items == kMaxReviewItems) {
        review.truncated = true;
        break;
      }
      group.articles.push_back(parseHeaderLine(article));
      group.highest = std::max(group.highest, group.articles.back().number);
      ++items;
    }
    // The key is the first 79 characters in upper case; articles with equal keys keep their order
    // in the file.
    std::stable_sort(group.articles.begin(), group.articles.end(), [](const HeaderArticle& x, const HeaderArticle& y) {
      return upper(x.text, 79) < upper(y.text, 79);
    });
    review.groups.push_back(std::move(group));
  }
  return review;
}

}  // namespace news
