/*
 * Parses help text into panels and answers lookups by number. Parsing goes line by line, gathering
 * text into an open paragraph that a blank line, a marker or a new panel closes. After the last
 * line the panels are sorted, and only then are the links between them checked, since lookup is a
 * binary search. Any error discards the whole library and reports a reason if the caller gave a
 * place for it.
 */
#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/help.h"

namespace platform {

namespace {

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Accepts 1 to 0xFFFD and requires the whole string to be digits, so "12a" fails. Zero is kept out
// because callers use it for no panel, and the two highest numbers belong to the help manager.
bool parseNumber(const std::string& s, std::uint16_t& out) {
  unsigned v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v == 0 || v >= kUsingHelpPanel) return false;
  out = static_cast<std::uint16_t>(v);
  return true;
}

HelpPanel builtInUsingHelp() {
  HelpPanel p;
  p.number = kUsingHelpPanel;
  p.title = "Using Help";
  p.paragraphs = {
      "Help shows one panel at a time. Each panel explains a window, a field or a command of the program.",
      "= Getting help",
      "* F1 shows the help for the field or window you are working in.",
      "* The Help menu of the main window offers the Help Index, General Help, Using Help and Keys Help.",
      "* The Help button of a dialog shows the help for that dialog.",
      "= Moving around",
      "* Click an underlined panel name to go to that panel.",
      "* Back returns to the panel you saw before; Index lists every panel by its title.",
      "* Esc or Close puts the help window away; the program keeps running as it was.",
  };
  return p;
}

}  // namespace

std::optional<HelpLibrary> HelpLibrary::parse(const std::string& text, std::string* error) {
  HelpLibrary lib;
  lib.usingHelp_ = builtInUsingHelp();
  std::istringstream in(text);
  std::string line, para;
  HelpPanel* cur = nullptr;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // Does nothing when no text is pending, so repeated blank lines add no empty paragraphs.
  auto flush = [&] {
    if (cur && !para.empty()) cur->paragraphs.push_back(para);
    para.clear();
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = trim(line);
    // Skipped before any other test, so a comment line inside a paragraph does not split it.
    if (!t.empty() && t[0] == '#') continue;
    if (t.rfind(":panel ", 0) == 0) {
      flush();
      std::string rest = trim(t.substr(7));
      // The title is required: "2100 Title" splits at position 4, while "2100" alone has no space
      // and fails.
      std::size_t sp = rest.find(' ');
      HelpPanel p;
      if (sp == std::string::npos || !parseNumber(rest.substr(0, sp), p.number)) return fail("bad panel line");
      p.title = trim(rest.substr(sp + 1));
      for (const HelpPanel& q : lib.panels_)
        if (q.number == p.number) return fail("panel " + std::to_string(p.number) + " twice");
      lib.panels_.push_back(std::move(p));
      // Taken afresh after each push_back, which may move the panels and leave the earlier pointer
      // dangling.
      cur = &lib.panels_.back();
      continue;
    }
    if (!cur) {
      if (t.empty()) continue;
      return fail("text before the first panel");
    }
    if (t.rfind(":see", 0) == 0) {
      flush();
      std::istringstream nums(t.substr(4));
      std::string n;
      while (nums >> n) {
        std::uint16_t v = 0;
        if (!parseNumber(n, v)) return fail("bad panel number in :see");
        cur->seeAlso.push_back(v);
      }
      continue;
    }
    if (t.empty()) {
      flush();
    } else if (t.rfind("= ", 0) == 0) {
      flush();  // a heading stands alone
      para = t;
      flush();
    } else if (t.rfind("* ", 0) == 0) {
      flush();
      // The item stays open, so plain lines that follow are joined to it.
      para = t;
    } else {
      // Joins with one space: "Press the" and "key" become "Press the key".
      para += para.empty() ? t : " " + t;
    }
  }
  flush();
  // Must come before the link check, which calls panel(). Checking after the last line also lets a
  // panel refer to one defined later in the text.
  std::sort(lib.panels_.begin(), lib.panels_.end(),
            [](const HelpPanel& a, const HelpPanel& b) { return a.number < b.number; });
  for (const HelpPanel& p : lib.panels_)
    for (std::uint16_t s : p.seeAlso)
      if (!lib.panel(s)) {
        lineNo = 0;
        return fail("panel " + std::to_string(p.number) + " refers to missing panel " + std::to_string(s));
      }
  return lib;
}

std::optional<HelpLibrary> HelpLibrary::load(const std::filesystem::path& path, std::string* error) {
  // Binary mode may leave a carriage return at the end of a line; trim removes it.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), error);
}

const HelpPanel* HelpLibrary::panel(std::uint16_t number) const {
  if (number == kUsingHelpPanel) return &usingHelp_;  // the help manager's own
  auto it = std::lower_bound(panels_.begin(), panels_.end(), number,
                             [](const HelpPanel& p, std::uint16_t n) { return p.number < n; });
  // lower_bound gives the first panel not below the number, which may be a higher one: with 10 and
  // 20, asking for 15 lands on 20, so equality is tested.
  return it != panels_.end() && it->number == number ? &*it : nullptr;
}

HelpPanel HelpLibrary::indexPanel() const {
  HelpPanel idx;
  idx.number = kHelpIndexPanel;
  idx.title = "Help Index";
  std::vector<const HelpPanel*> byTitle;
  for (const HelpPanel& p : panels_) byTitle.push_back(&p);
  // Panels with equal titles stay in number order, since panels_ is already sorted by number.
  // Titles compare by character value, so upper and lower case sort apart.
  std::stable_sort(byTitle.begin(), byTitle.end(), [](const HelpPanel* a, const HelpPanel* b) { return a->title < b->title; });
  idx.paragraphs.push_back("Every help panel, by its title. Choose one to read it.");
  for (const HelpPanel* p : byTitle) idx.seeAlso.push_back(p->number);
  return idx;
}

}  // namespace platform
