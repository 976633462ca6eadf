// The import's output bytes, pinned: a generated packet of every message form, mixing the
// awkward lines (pieces of 255, carriage returns, NUL bytes, trailing blanks, continuation
// headers, repeated headers, dates without a time), imported twice into the same areas.
// The expected sizes and checksums were taken from the line-by-line reader the import
// started with; a change in them means the area or index bytes changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "news/soup_import.h"
#include "news_fixture.h"

namespace news {
namespace {

using newstest::slurp;
using newstest::spill;

// A fixed generator, so the packet is the same on every machine and library.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  std::uint32_t next(std::uint32_t n) {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. Seed 16 gives 476387081
    // as the first state.
    s_ = s_ * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the remainder is taken. From state 476387081, next(6) gives 1860887 % 6 = 5. n must
    // not be zero.
    return (s_ >> 8) % n;
  }

 private:
  std::uint32_t s_;
};

std::string text(Lcg& g, std::size_t n) {
  static const char kChars[] = "abcdefghij klmnop qrstuvwxyz ABCDEF 0123456789 .,;:()<>!";
  std::string s;
  // The - 1 leaves out the literal's closing NUL, so NUL bytes enter a packet's text only through
  // bodyLine.
  for (std::size_t i = 0; i < n; ++i) s += kChars[g.next(sizeof kChars - 1)];
  return s;
}

std::string endOfLine(Lcg& g) {
  switch (g.next(6)) {
    case 0: return "\r\n";
    case 1: return "  \t\n";
    case 2: return " \r\n";
    default: return "\n";
  }
}

std::string headerLine(Lcg& g) {
  // The arguments of g.next below repeat the entry counts of these tables (8, 6 and 8) and must
  // change with them. Any such change also alters the generated packets, and with them the pinned
  // sums.
  static const char* kFrom[] = {"From: Ann Lee <ann@example.org>", "From: bob@example.org (Bob Stone)",
                                "From: carl@example.org", "From:", "From: x", "From: (odd) name <a@b>",
                                "From: a very long display name that goes past fifty <long@example.org>",
                                "From: name) <x"};
  static const char* kSubject[] = {"Subject: Re: Warp 4", "Subject: RE:Warp", "Subject: re: lower",
                                   "Subject:", "Subject: ", "Subject: rE: mixed case"};
  static const char* kDate[] = {"Date: Wed, 31 May 1995 12:55:01 -0400", "Date: 1 Jun 1995", "Date: Thu, 29 Feb 1996 23:59:59 GMT",
                                "Date: nonsense", "Date: 12:00", "Date: Fri, 13 Oct 2006 08:30 +0200",
                                "Date: Mon, 01 Jan 2001 00:00:00", "Date:"};
  switch (g.next(10)) {
    case 0: return kFrom[g.next(8)];
    case 1: return kSubject[g.next(6)];
    // Up to 119 characters, so some subjects run past the 79 that extractSubject keeps.
    case 2: return "Subject: " + text(g, g.next(120));
    case 3: return kDate[g.next(8)];
    case 4: return "Path: " + text(g, g.next(40));
    case 5: return " continued " + text(g, 5);
    // With its 12-character name this line is 212 to 411 characters long, so it falls on either
    // side of the 255-character piece limit.
    case 6: return "References: " + text(g, 200 + g.next(200));
    case 7: return "Message-ID: <" + text(g, 12) + "@example.org>";
    case 8: return "Newsgroups: comp.os.os2.misc";
    default: return "Lines: " + std::to_string(g.next(300));
  }
}

std::string bodyLine(Lcg& g) {
  // Lengths just below, at and above one and two full pieces (255 and 510), where splitting is
  // most likely to go wrong by one.
  static const std::size_t kLengths[] = {0, 1, 80, 254, 255, 256, 300, 509, 510, 511, 600};
  switch (g.next(8)) {
    case 0: return text(g, kLengths[g.next(11)]);
    case 1: return "> " + text(g, g.next(70));
    // Looks like a header but stands in the body, so it tells whether header handling stops at the
    // blank line.
    case 2: return "From: quoted sender";
    case 3: return std::string("nul") + '\0' + "inside";
    // 257 characters: the first piece ends with one of the three blanks, and the other two open
    // the next piece.
    case 4: return text(g, 254) + "   ";
    default: return text(g, g.next(78));
  }
}

std::string message(Lcg& g) {
  std::string m;
  // Three to ten headers, each drawn independently, so a message may repeat a header or lack a
  // sender, subject or date.
  for (std::uint32_t h = 3 + g.next(8); h > 0; --h) m += headerLine(g) + endOfLine(g);
  // One time in five the separating line holds a single blank instead of being empty.
  m += g.next(5) == 0 ? " \n" : "\n";
  for (std::uint32_t b = g.next(12); b > 0; --b) m += bodyLine(g) + endOfLine(g);
  return m;
}

// The number after "#! rnews" is drawn at random and has no relation to the size of the message
// that follows. The packet starts with a line outside any article and ends without a newline.
std::string rnewsPacket(Lcg& g, int articles) {
  std::string p = "stray line before the first article\n";
  for (int a = 0; a < articles; ++a) p += "#! rnews " + std::to_string(g.next(5000)) + endOfLine(g) + message(g);
  return p + "#! rnews 9\nSubject: last line without its end";
}

std::string lengthPacket(Lcg& g, int messages) {
  std::string p;
  for (int i = 0; i < messages; ++i) {
    std::string m = message(g);
    const std::size_t n = m.size();
    // The length goes in front as four bytes, highest first: a message of 300 bytes is preceded by
    // 00 00 01 2C. It counts the message alone, without these four bytes.
    p += std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + m;
  }
  // The last length announces 0x4000 = 16384 bytes, but only 19 follow, so the packet ends inside
  // a message.
  return p + std::string("\0\0\x40\0", 4) + "Subject: cut short\n";
}

std::string mailPacket(Lcg& g, int messages) {
  std::string p;
  for (int i = 0; i < messages; ++i) p += "From someone@example.org Mon Jan 1 00:00:00 1996\n" + message(g);
  return p;
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. Reading
// bytes as unsigned char keeps values from 0x80 up from being sign-extended into the upper bits.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class ImportGolden : public newstest::TempDir {};

TEST_F(ImportGolden, AreaAndIndexBytesStayTheSame) {
  // One generator serves both rounds, so the second round's packets continue the sequence instead
  // of repeating the first's.
  Lcg g(16);
  for (int round = 0; round < 2; ++round) {
    // r1 and r2 both name news.area, so four packets feed three areas; the last line also leaves
    // out the type field.
    spill(dir / "areas", "r1\tnews.area\tu\nb1\tbinary.area\tb\nm1\tmail.area\tm\nr2\tnews.area\n");
    spill(dir / "r1.MSG", rnewsPacket(g, 400));  // more than one buffer of the reader
    spill(dir / "b1.MSG", lengthPacket(g, 200));
    spill(dir / "m1.MSG", mailPacket(g, 200));
    spill(dir / "r2.MSG", rnewsPacket(g, 30));
    ImportSummary s = importPackets(dir, [](const std::string&) {});
    ASSERT_EQ(s.imported, 4);
  }
  struct Expected {
    const char* file;
    std::size_t size;
    std::uint64_t sum;
  };
  const Expected expected[] = {
      {"news.area", 571719, 0x904cbbbf79c1096full},   {"headers/news.area", 134788, 0xce1b3a1462a094cbull},
      {"binary.area", 252595, 0x6247aa2f1fa5af45ull}, {"headers/binary.area", 62716, 0x49cc9559322cb6faull},
      {"mail.area", 259168, 0x2e928f642c251154ull},   {"headers/mail.area", 62404, 0xf35c03df5273f51aull},
  };
  for (const Expected& e : expected) {
    const std::string bytes = slurp(dir / e.file);
    EXPECT_EQ(bytes.size(), e.size) << e.file;
    EXPECT_EQ(fnv1a(bytes), e.sum) << e.file;
  }
}

}  // namespace
}  // namespace news
