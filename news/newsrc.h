// The newsrc file (one line per subscribed group: the name, ":", the articles seen) and
// the request file the header review appends to.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace news {

struct NEWSRCENTRY {
  std::string group;           // the text before the first ":"
  std::uint32_t highest = 0;   // after the first "-", else right after ":", 0 when nothing
};

struct Newsrc {
  // Every line in file order; a line without ":" keeps its text and has no entry.
  struct Line {
    bool isEntry = false;
    NEWSRCENTRY entry;
    std::string text;
  };
  std::vector<Line> lines;
  NEWSRCENTRY* find(const std::string& group);
};

Newsrc parseNewsrc(const std::string& contents);
std::error_code readNewsrc(const std::filesystem::path& path, Newsrc& newsrc);
// "%s: 1-%ld" for 2 or more, "%s: 1" for 1, "%s:" for 0.
std::string newsrcLine(const NEWSRCENTRY& e);
std::string formatNewsrc(const Newsrc& newsrc);
// Written beside and renamed into place.
std::error_code writeNewsrc(const std::filesystem::path& path, const Newsrc& newsrc);

// "%s: %7ld  %s": the group, the article number, the text in upper case.
std::string requestLine(const std::string& group, std::uint32_t number, const std::string& text);
std::error_code appendRequests(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace news
