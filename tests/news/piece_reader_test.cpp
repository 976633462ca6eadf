// The buffered reader against readLinePiece, which reads a character at a time: the same
// pieces whatever the buffer's size, so that a line cut by a refill reads as one.
#include "news/piece_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "news/header_lines.h"
#include "news/message_lines.h"

namespace news {
namespace {

// The reference result: the expected pieces come from here, so a fault shared by both readers
// would go unnoticed.
std::vector<std::string> byCharacter(const std::string& bytes) {
  std::istringstream in(bytes);
  std::vector<std::string> out;
  std::string line;
  while (readLinePiece(in, line)) out.push_back(line);
  return out;
}

// Each view is copied into a string at once, so the result does not depend on how long the
// reader's buffer keeps those bytes.
std::vector<std::string> buffered(const std::string& bytes, std::size_t buffer) {
  std::istringstream in(bytes);
  PieceReader reader(in, buffer);
  std::vector<std::string> out;
  std::string_view piece;
  while (reader.next(piece)) out.emplace_back(piece);
  return out;
}

// Runs of plain lines taken between single pieces: split back into lines, the same pieces.
std::vector<std::string> withPlainRuns(const std::string& bytes, std::size_t buffer) {
  std::istringstream in(bytes);
  PieceReader reader(in, buffer);
  std::vector<std::string> out;
  std::string_view piece;
  // Each round takes whatever run of plain lines is ready, possibly none, and then one piece
  // through next. Only next ends the loop, so an empty run does not mean the end of the input.
  while (true) {
    std::string_view run;
    const std::size_t count = reader.plainLines(run);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < run.size(); ++lines) {
      const std::size_t end = run.find('\n', at);
      // A broken run replaces the whole result with one telling string, which then shows up in the
      // failed comparison.
      if (end == std::string_view::npos) return {"run without its last line end"};
      out.emplace_back(run.substr(at, end - at));
      at = end + 1;
    }
    if (lines != count) return {"run count differs"};
    if (!reader.next(piece)) break;
    out.emplace_back(piece);
  }
  return out;
}

// The form letter picks how messages are divided: 'b' for length prefixes, 'm' for mailbox "From "
// lines, 'u' for text passed through as it is.
std::vector<std::string> messageLines(const std::string& bytes, char form, std::size_t buffer) {
  std::istringstream in(bytes);
  MessageLines lines(in, form, buffer);
  std::vector<std::string> out;
  std::string_view line;
  while (lines.next(line)) out.emplace_back(line);
  return out;
}

// Lines of every length up to 700, some with NUL bytes, carriage returns, trailing blanks or
// a "#!" line after them.
std::string mixedLines(std::uint32_t seed, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    // The unsigned product wraps at 32 bits, so a seed gives the same text on every run. The low
    // bits of such a generator repeat quickly, which is why r drops eight of them.
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t r = seed >> 8;
    // When r is a multiple of four the length falls in 250 to 269, crowding lines around the 255
    // boundary; otherwise it is 0 to 699.
    const std::size_t length = r % 4 == 0 ? 250 + r % 20 : r % 700;
    for (std::size_t k = 0; k < length; ++k) s += static_cast<char>('a' + (k + r) % 26);
    if (r % 13 == 0) s += std::string(1, '\0') + "x";
    if (r % 7 == 0) s += '\r';
    if (r % 11 == 0) s += "  ";
    if (r % 17 == 0) s += "\n#! rnews 1";
    s += '\n';
  }
  return s;
}

TEST(PieceReader, SamePiecesAsReadingByCharacterForEveryBufferSize) {
  const std::string exactly255(255, 'a'), exactly510(510, 'b');
  // The fixed inputs sit at 255 characters, one past it and twice it, with and without a line end.
  // The NUL case passes its length because a plain literal would stop at the first NUL; 14 also
  // takes in the literal's own terminator, so that input ends in a NUL after its last line end.
  const std::vector<std::string> inputs = {
      "",
      "\n",
      "\n\n\n",
      "no line end",
      "one\ntwo\n",
      "one\ntwo",
      exactly255 + "\n" + "next\n",
      exactly255,
      exactly255 + "x",
      exactly255 + "x\n",
      exactly510 + "\n",
      exactly510,
      std::string(700, 'c') + "\nend",
      std::string("nul\0inside\n\0\n", 14),
      "carriage\r\nreturn\r\n",
      mixedLines(1, 400),
      mixedLines(2, 400) + "last line without an end",
  };
  for (std::size_t buffer : {std::size_t(1), std::size_t(256), std::size_t(257), std::size_t(300), std::size_t(1000),
                             PieceReader::kDefaultBuffer}) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      EXPECT_EQ(buffered(inputs[i], buffer), byCharacter(inputs[i])) << "input " << i << ", buffer " << buffer;
      EXPECT_EQ(withPlainRuns(inputs[i], buffer), byCharacter(inputs[i])) << "input " << i << ", buffer " << buffer;
    }
    // The buffer ends right after 255 characters: their line end is only in the next fill.
    for (std::size_t held : {std::size_t(254), std::size_t(255), std::size_t(256)}) {
      // Skips sizes for which buffer - held - 1 would wrap around, as it would for a buffer of 1.
      if (buffer < held + 1) continue;
      // The filler line takes buffer - held bytes, leaving room for held more. With buffer 300 and
      // held 255, 44 letters and a line end use 45 bytes and the 255 letters reach exactly 300.
      // Held 254 pushes the last letter into the next fill, and 256 lets the line end in.
      const std::string cut = std::string(buffer - held - 1, 'p') + "\n" + std::string(255, 'a') + "\ntail\n";
      EXPECT_EQ(buffered(cut, buffer), byCharacter(cut)) << "buffer " << buffer << ", held " << held;
      EXPECT_EQ(withPlainRuns(cut, buffer), byCharacter(cut)) << "buffer " << buffer << ", held " << held;
    }
  }
}

// Both scans (the wide one where the processor has it) give the line ends and blank the NUL
// bytes as a byte at a time does, from any start and for any length.
TEST(PieceReader, LineEndScansAgreeWithAByteAtATime) {
  const std::string text = mixedLines(3, 300) + std::string(70, '\0') + "\n\n" + std::string(3, '\0');
  for (std::size_t from : {std::size_t(0), std::size_t(1), std::size_t(63), std::size_t(100)}) {
    // Lengths of 0, 1, 64 and 65 and runs to the end of the text cover empty, short and uneven
    // blocks. The 70 NUL bytes near the end make a run longer than 64.
    for (std::size_t to : {from, from + 1, from + 64, from + 65, text.size() - 1, text.size()}) {
      std::string expected = text;
      std::vector<std::uint32_t> want;
      for (std::size_t i = from; i < to; ++i) {
        if (expected[i] == '\n') want.push_back(static_cast<std::uint32_t>(i));
        // Only bytes in from..to are blanked, so comparing the whole text also proves that a scan
        // leaves the bytes outside its range alone.
        if (expected[i] == '\0') expected[i] = ' ';
      }
      for (auto scan : {&findLineEnds, &findLineEndsNarrow}) {
        std::string data = text;
        // There can be at most one line end per byte, so the array has room for the worst case and
        // four more; the count that scan returns then cuts it to size.
        std::vector<std::uint32_t> ends(to - from + 4);
        ends.resize(scan(data.data(), from, to, ends.data()));
        EXPECT_EQ(ends, want) << "from " << from << " to " << to;
        EXPECT_EQ(data, expected) << "from " << from << " to " << to;
      }
    }
  }
}

TEST(PieceReader, OtherFormsReadTheSameWhateverTheBufferSize) {
  std::string lengthForm, mailbox;
  std::size_t firstSize = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string m = "Subject: message " + std::to_string(i) + "\n\n" + mixedLines(static_cast<std::uint32_t>(i), i % 5);
    const std::size_t n = m.size();
    if (i == 0) firstSize = n;
    // The length goes in as four bytes, highest first.
    lengthForm += std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + m;  // lengths hold NUL bytes
    mailbox += "From sender" + std::to_string(i) + "@example.org Mon Jan 1 00:00:00 1996\n" + m;
  }
  // This last prefix promises 0x1000, or 4096, bytes but only nine follow; they must still come
  // out as a line.
  lengthForm += std::string("\0\0\x10\0", 4) + "cut short";
  // No by-character reader exists here for these two forms, so the default buffer's result is the
  // reference, and the checks below pin down its ends.
  const std::vector<std::string> binary = messageLines(lengthForm, 'b', PieceReader::kDefaultBuffer);
  const std::vector<std::string> mail = messageLines(mailbox, 'm', PieceReader::kDefaultBuffer);
  // Each of the 40 messages gives at least a marker, a subject and an empty line, so a shorter
  // result means that messages were lost.
  ASSERT_GT(binary.size(), 80u);
  EXPECT_EQ(binary[0], "#! rnews " + std::to_string(firstSize));
  EXPECT_EQ(binary.back(), "cut short");
  EXPECT_EQ(mail[0], "#! rnews");
  EXPECT_EQ(mail[1], "From sender0@example.org Mon Jan 1 00:00:00 1996");
  for (std::size_t buffer : {std::size_t(256), std::size_t(300), std::size_t(4096)}) {
    EXPECT_EQ(messageLines(lengthForm, 'b', buffer), binary) << buffer;
    EXPECT_EQ(messageLines(mailbox, 'm', buffer), mail) << buffer;
    EXPECT_EQ(messageLines(mailbox, 'u', buffer), byCharacter(mailbox)) << buffer;
  }
}

}  // namespace
}  // namespace news
