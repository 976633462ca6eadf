// A generated SOUP packet of "#! rnews" articles, the same bytes on every run: realistic
// headers (Path, From in its three forms, Newsgroups, Subject with and without "Re: ", Date,
// Message-ID, References up to several hundred characters) and bodies of quoted and plain
// lines of varied length, some longer than a line piece of 255.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace newsbench {

class Lcg {
 public:
  explicit Lcg(std::uint64_t seed) : s_(seed) {}
  // Steps the state modulo 2^64 and returns a number from 0 to n - 1; n must not be 0. The shift
  // keeps the upper 31 bits, because the low bits of such a generator repeat after short periods.
  std::uint32_t next(std::uint32_t n) {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(s_ >> 33) % n;
  }

 private:
  std::uint64_t s_;
};

// Joins random words with spaces and cuts the result to exactly `length` bytes, so the last word
// may be partial. A length of 0 gives an empty string and draws nothing.
inline std::string words(Lcg& g, std::size_t length) {
  static const char* kWords[] = {"the", "pension", "plan", "annuity", "interest", "rate", "of", "a", "valuation",
                                 "member", "benefit", "and", "to", "is", "OS/2", "Warp", "driver", "install",
                                 "mortality", "table", "cost", "method", "projected", "unit", "credit", "in"};
  std::string s;
  while (s.size() < length) {
    if (!s.empty()) s += ' ';
    s += kWords[g.next(sizeof kWords / sizeof *kWords)];
  }
  s.resize(length);
  return s;
}

inline std::string messageId(Lcg& g) {
  std::string id(1, '<');
  id += std::to_string(g.next(1000000000));
  id += "@news";
  id += std::to_string(g.next(90));
  return id + ".example.org>";
}

// Builds the headers in h and then the body, and puts the rnews line in front last, when both
// sizes are known. All draws come from the shared generator, so an added or removed draw changes
// the articles after it too.
inline std::string article(Lcg& g, const std::string& group, std::size_t bodyBytes) {
  static const char* kNames[] = {"Ann Lee", "Bob Stone", "Carla Mendes", "Dieter Vogel", "Eva Nyström", "Frank O'Neill"};
  static const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string name = kNames[g.next(6)];
  std::string user = name.substr(0, name.find(' '));
  // Setting bit 0x20 turns ASCII capitals into small letters: "Ann" becomes "ann". The first names
  // must therefore stay plain ASCII letters.
  for (char& c : user) c = static_cast<char>(c | 0x20);
  std::string h;
  h += "Path: news.example.org!feed" + std::to_string(g.next(20)) + ".example.net!not-for-mail\n";
  switch (g.next(3)) {
    case 0: h += "From: " + name + " <" + user + "@example.org>\n"; break;
    case 1: h += "From: " + user + "@example.org (" + name + ")\n"; break;
    default: h += "From: " + user + "@example.org\n"; break;
  }
  h += "Newsgroups: " + group + "\n";
  h += std::string("Subject: ") + (g.next(3) == 0 ? "Re: " : "") + words(g, 10 + g.next(70)) + "\n";
  // The longest line, such as "Date: Mon, 28 Jan 1999 23:59:59 -0400", takes 39 bytes with its
  // newline and terminator. Days stop at 28 to be valid in any month; the weekday is drawn
  // separately and need not match the date.
  char date[64];
  std::snprintf(date, sizeof date, "Date: %s, %u %s %u %02u:%02u:%02u %s\n", kDays[g.next(7)], 1 + g.next(28),
                kMonths[g.next(12)], 1994 + g.next(6), g.next(24), g.next(60), g.next(60), g.next(2) ? "-0400" : "GMT");
  h += date;
  h += "Organization: " + words(g, 20 + g.next(30)) + "\n";
  // An estimate at 60 bytes a line, not a count of the lines made below.
  h += "Lines: " + std::to_string(bodyBytes / 60) + "\n";
  h += "Message-ID: " + messageId(g) + "\n";
  if (g.next(2)) {
    std::string refs = "References:";
    // One to twelve ids of at most 30 characters, each after a space, so up to 372 characters
    // follow the header name.
    for (std::uint32_t r = 1 + g.next(12); r > 0; --r) refs.append(" ").append(messageId(g));
    h += refs + "\n";
  }
  h += "NNTP-Posting-Host: host" + std::to_string(g.next(255)) + ".example.org\n";
  // The second newline is the empty line that ends the headers.
  h += "X-Newsreader: NewsReader/2 1." + std::to_string(g.next(9)) + "\n\n";
  std::string body;
  while (body.size() < bodyBytes) {
    // Of 20 equally likely kinds, one is a long line, four are quoted, two are empty and thirteen
    // are plain. The last line is kept whole, so the body can pass bodyBytes by up to 655 bytes.
    const std::uint32_t kind = g.next(20);
    if (kind == 0) body += words(g, 256 + g.next(400)) + "\n";  // a paragraph on one line
    else if (kind < 5) body.append("> ").append(words(g, g.next(72))).append("\n");
    else if (kind < 7) body += "\n";
    else body += words(g, 20 + g.next(58)) + "\n";
  }
  // The number counts the bytes of headers and body after this line, so it has to be taken from
  // the finished strings.
  return "#! rnews " + std::to_string(h.size() + body.size()) + "\n" + h + body;
}

struct Packet {
  std::vector<std::filesystem::path> files;  // "areas" and the message files
  std::uint64_t bytes = 0;
  int articles = 0;
};

// `articles` articles spread over `areas` areas, about `totalBytes` in all.
inline Packet makePacket(const std::filesystem::path& dir, int articles, int areas, std::uint64_t totalBytes) {
  Packet p;
  Lcg g(20000);
  std::filesystem::create_directories(dir);
  std::ofstream list(dir / "areas", std::ios::binary | std::ios::trunc);
  // About 560 bytes of an article are its headers.
  const std::size_t meanBody = static_cast<std::size_t>(totalBytes / static_cast<std::uint64_t>(articles)) - 560;
  for (int a = 0; a < areas; ++a) {
    const std::string prefix = "000000" + std::to_string(a + 1);
    const std::string group = "comp.os.os2.area" + std::to_string(a + 1);
    list << prefix << '\t' << group << "\tun\n";
    const std::filesystem::path msg = dir / (prefix + ".MSG");
    std::ofstream out(msg, std::ios::binary | std::ios::trunc);
    // The first areas take the remainder: 10 articles in 4 areas are split 3, 3, 2, 2.
    const int count = articles / areas + (a < articles % areas ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      const std::string text = article(g, group, meanBody / 4 + g.next(static_cast<std::uint32_t>(meanBody * 3 / 2)));
      out << text;
      p.bytes += text.size();
      ++p.articles;
    }
    p.files.push_back(msg);
  }
  // Closing writes out the buffered lines; file_size below would otherwise miss them.
  list.close();
  p.files.insert(p.files.begin(), dir / "areas");
  p.bytes += std::filesystem::file_size(dir / "areas");
  return p;
}

}  // namespace newsbench
