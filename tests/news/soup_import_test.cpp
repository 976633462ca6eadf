/*
 * Imports packets into a temporary folder and checks what is left on disk. An areas list names
 * each .MSG packet and the area it goes to; importPackets turns these into an area file and an
 * index of the same name under headers, and the tests compare both with expected bytes or read the
 * index back. The areas list is written anew before each import that needs one, because a run
 * without failures deletes it. Later tests cover refused names, links, damaged indexes and areas
 * that cannot be written.
 */
#include "news/soup_import.h"

#include <gtest/gtest.h>

#include <cstring>

#include "news/area_rebuild.h"
#include "news_fixture.h"

namespace news {
namespace {

namespace fs = std::filesystem;
using newstest::slurp;
using newstest::spill;

// Fills a record through the library's own setters, so expected texts are stored the same way as
// imported ones. Line numbers count from the start of one import, while the offset is a byte
// position in the whole area file.
ARTICLEINDEX record(const char* subject, const char* sender, std::uint32_t date, const char* time,
                    std::uint32_t first, std::uint32_t last, std::uint32_t offset) {
  ARTICLEINDEX r;
  setSubject(r, subject);
  setSender(r, sender);
  r.ulDate = date;
  setTime(r, time);
  r.ulFirstLine = first;
  r.ulLastLine = last;
  r.ulOffset = offset;
  return r;
}

// An index is its records followed by four bytes holding the longest subject length, lowest byte
// first.
std::string indexBytes(std::vector<ARTICLEINDEX> records, std::uint32_t longest) {
  AreaIndex idx{std::move(records), longest};
  std::vector<unsigned char> b = encodeIndex(idx);
  return std::string(b.begin(), b.end());
}

// The year fills the upper 16 bits, then month and day take a byte each: 1995, 5, 31 gives
// 0x07CB051F.
constexpr std::uint32_t k31May1995 = (1995u << 16) | (5u << 8) | 31u;

// The body repeats "From:" and "Subject:" to show that header handling stops at the empty line.
// The second article's marker ends in a carriage return, and its header has no date.
const char* kMisc =
    "#! rnews 200\n"
    "Path: a!b\n"
    "From: Ann Lee <ann@example.org>\n"
    "Subject: Re: Warp 4\n"
    "Date: Wed, 31 May 1995 12:55:01 -0400\n"
    "Message-ID: <1@x>\n"
    "\n"
    "Body line one   \n"
    "From: someone else\n"
    "Subject: not this\n"
    "#! rnews 100\r\n"
    "From: bob@example.org (Bob Stone)\n"
    "Subject: Second\n"
    "Newsgroups: comp.os.os2.misc\n"
    "\n"
    "Body two\n";

// The expected area text lacks Path, Message-ID and Newsgroups, the address after Ann Lee and the
// time of day, and trailing blanks in the body are gone. The offsets and line numbers in the index
// refer to this shortened text, not to the packet.
const char* kMiscArea =
    "#! rnews 200\n"
    "From: Ann Lee \n"
    "Subject: Re: Warp 4\n"
    "Date: Wed, 31 May 1995 \n"
    "\n"
    "Body line one\n"
    "From: someone else\n"
    "Subject: not this\n"
    "#! rnews 100\n"
    "From: bob@example.org (Bob Stone\n"
    "Subject: Second\n"
    "\n"
    "Body two\n";

class SoupImport : public newstest::TempDir {
 protected:
  ImportSummary run() {
    // Each run starts with an empty list, so status holds the messages of the latest import only.
    status.clear();
    return importPackets(dir, [this](const std::string& s) { status.push_back(s); });
  }
  std::vector<std::string> status;
};

TEST_F(SoupImport, PacketBecomesAreaAndIndex) {
  // The second entry has no .MSG file: it counts as skipped, sends no status text and does not
  // stop the list from being deleted.
  spill(dir / "areas", "0000001\tcomp.os.os2.misc\tu\n0000002 missing.group\n");
  spill(dir / "0000001.MSG", kMisc);
  ImportSummary s = run();
  EXPECT_EQ(s.imported, 1);
  EXPECT_EQ(s.skipped, 1);
  EXPECT_TRUE(s.areasDeleted);
  EXPECT_FALSE(fs::exists(dir / "areas"));
  EXPECT_FALSE(fs::exists(dir / "0000001.MSG"));
  EXPECT_EQ(status, (std::vector<std::string>{"Adding new messages to: comp.os.os2.misc", " "}));

  EXPECT_EQ(slurp(dir / "comp.os.os2.misc"), kMiscArea);
  const std::uint32_t second = static_cast<std::uint32_t>(std::strstr(kMiscArea, "#! rnews 100") - kMiscArea);
  EXPECT_EQ(slurp(dir / "headers" / "comp.os.os2.misc"),
            indexBytes({record("Warp 4", "Ann Lee ", k31May1995, "12:55", 0, 7, 0),
                        record("Second", "Bob Stone", 0, "", 8, 12, second)},
                       6));
  EXPECT_FALSE(fs::exists(dir / "missing.group"));
}

TEST_F(SoupImport, AppendingKeepsOldRecordsAndLongestOnlyGrows) {
  spill(dir / "areas", "0000001\tcomp.os.os2.misc\n");
  spill(dir / "0000001.MSG", kMisc);
  run();
  const std::uint64_t oldSize = fs::file_size(dir / "comp.os.os2.misc");
  const std::string oldIndex = slurp(dir / "headers" / "comp.os.os2.misc");

  spill(dir / "areas", "0000003\tcomp.os.os2.misc\n");
  spill(dir / "0000003.MSG", "#! rnews 5\nSubject: A much longer subject\n\nx\n#! rnews 5\nSubject: ab\n");
  run();
  EXPECT_EQ(slurp(dir / "comp.os.os2.misc"),
            std::string(kMiscArea) + "#! rnews 5\nSubject: A much longer subject\n\nx\n#! rnews 5\nSubject: ab\n");
  const std::uint32_t off = static_cast<std::uint32_t>(oldSize);
  // The old records stay byte for byte; only the old four-byte length at the end gives way to the
  // new records and a new length. Line numbers start again at 0 for the second packet. Its second
  // article begins 45 bytes on: 11 for the marker, 31 for the subject line, 1 for the empty line
  // and 2 for the body.
  EXPECT_EQ(slurp(dir / "headers" / "comp.os.os2.misc"),
            oldIndex.substr(0, oldIndex.size() - 4) +
                indexBytes({record("A much longer subject", "", 0, "", 0, 3, off),
                            record("ab", "", 0, "", 4, 5, off + 45)},
                           21));

  spill(dir / "areas", "0000004\tcomp.os.os2.misc\n");
  spill(dir / "0000004.MSG", "#! rnews 1\nSubject: x\n");
  run();
  std::string idx = slurp(dir / "headers" / "comp.os.os2.misc");
  EXPECT_EQ(idx.size(), 5 * kIndexRecordSize + 4);
  // A subject of one character leaves the length at 21, or 0x15, from the earlier import.
  EXPECT_EQ(idx.substr(idx.size() - 4), std::string("\x15\0\0\0", 4));
}

TEST_F(SoupImport, HeaderFilteringAndMissingHeaders) {
  spill(dir / "areas", "p\tg\n");
  spill(dir / "p.MSG",
        "stray line before any article\n"
        "#! rnews 1\n"
        "Path: dropped\n"
        "X-Long: first part\n"
        " continued\n"
        "Path: kept now\n"
        "#! rnews 2\n"
        "Organization: dropped\n");
  run();
  EXPECT_EQ(slurp(dir / "g"), "stray line before any article\n#! rnews 1\n continued\nPath: kept now\n#! rnews 2\n");
  EXPECT_EQ(slurp(dir / "headers" / "g"),
            indexBytes({record("", "", 0, "", 1, 3, 30), record("", "", 0, "", 4, 4, 30 + 11 + 11 + 15)}, 0));
}

TEST_F(SoupImport, PacketWithoutArticleLinesAddsNoRecord) {
  spill(dir / "areas", "p g\n");
  spill(dir / "p.MSG", "From: a\nSubject: b\n");
  run();
  EXPECT_EQ(slurp(dir / "g"), "From: a\nSubject: b\n");
  // With no article marker there are no records, and just the four-byte length, zero, is written.
  EXPECT_EQ(slurp(dir / "headers" / "g"), std::string(4, '\0'));
}

TEST_F(SoupImport, OtherMessageFormsStartRecordsToo) {
  std::string m1 = "From: a@b\nSubject: one\n\nbody\n";
  std::string m2 = "Subject: two\n\nbody2\n";
  auto be = [](std::size_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  };
  // The third field chooses the packet's form: a capital B works as length prefixes, and "mn" as a
  // mailbox.
  spill(dir / "areas", "b1\tbinary\tB\nm1\tmail\tmn\n");
  spill(dir / "b1.MSG", be(m1.size()) + m1 + be(m2.size()) + m2);
  spill(dir / "m1.MSG", "From a@b Mon Jan 1\nSubject: one\n\nbody\nFrom c@d Tue Jan 2\nSubject: two\n");
  run();
  AreaIndex bin, mail;
  ASSERT_FALSE(readIndexFile(dir / "headers" / "binary", bin));
  ASSERT_FALSE(readIndexFile(dir / "headers" / "mail", mail));
  ASSERT_EQ(bin.records.size(), 2u);
  EXPECT_STREQ(bin.records[1].szSubject, "two");
  // Finding the text at position 0 with rfind means that the file starts with it. m1 is 29 bytes
  // long, so the made-up marker is "#! rnews 29".
  EXPECT_EQ(slurp(dir / "binary").rfind("#! rnews " + std::to_string(m1.size()) + "\nFrom: a@b\n", 0), 0u);
  ASSERT_EQ(mail.records.size(), 2u);
  EXPECT_STREQ(mail.records[0].szSubject, "one");
  // The mailbox "From " lines do not reach the area; a marker without a number stands in their
  // place.
  EXPECT_EQ(slurp(dir / "mail"), "#! rnews\nSubject: one\n\nbody\n#! rnews\nSubject: two\n");
}

TEST_F(SoupImport, HostileNamesAreRefusedAndNothingLeavesTheFolder) {
  const std::string longName(300, 'n');
  const std::string absolute = (root / "abs").string();
  spill(root / "outside.MSG", "#! rnews 1\nSubject: must stay\n");
  spill(dir / "p1.MSG", "#! rnews 1\n");
  spill(dir / "p2.MSG", "#! rnews 1\n");
  spill(dir / "p3.MSG", "#! rnews 1\n");
  spill(dir / "p4.MSG", "#! rnews 1\n");
  spill(dir / "p5.MSG", "#! rnews 1\n");
  spill(dir / "good.MSG", std::string("#! rnews 1\nSubject: caf\xC3\xA9 \xFF\xFE ok\n\nbody") + std::string(1, '\0') + "with nul\n" +
                              "#! rnews 2\nSubject: truncated");
  // In turn: a parent path, an absolute path, a leading dot, a name that is too long, the name of
  // the list itself, and a packet prefix that leaves the folder. Only the last entry is good.
  spill(dir / "areas", "p1\t../escape\np2\t" + absolute + "\np3\t.hidden\np4\t" + longName +
                           "\np5\tareas\n../outside\tinnocent\ngood\tgood.area\n");
  ImportSummary s = run();
  EXPECT_EQ(s.refused, 7);  // the 300-character line reads as two pieces: both refused
  EXPECT_EQ(s.imported, 1);
  // A refused entry does not keep the list alive, unlike a failed one, but its packet stays.
  EXPECT_TRUE(s.areasDeleted);
  for (const char* kept : {"p1.MSG", "p2.MSG", "p3.MSG", "p4.MSG", "p5.MSG"}) EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  EXPECT_EQ(slurp(root / "outside.MSG"), "#! rnews 1\nSubject: must stay\n");
  std::vector<std::string> inRoot, inDir;
  for (const auto& e : fs::directory_iterator(root)) inRoot.push_back(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(dir)) inDir.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before comparing.
  std::sort(inRoot.begin(), inRoot.end());
  std::sort(inDir.begin(), inDir.end());
  EXPECT_EQ(inRoot, (std::vector<std::string>{"outside.MSG", "soup"}));
  EXPECT_EQ(inDir, (std::vector<std::string>{"good.area", "headers", "p1.MSG", "p2.MSG", "p3.MSG", "p4.MSG", "p5.MSG"}));
  // Seven refusals give one message each, and the good area gives its usual two.
  EXPECT_EQ(status.size(), 9u);
  EXPECT_EQ(status[0], "Area refused, its name is not a plain file name: ../escape");

  AreaIndex good;
  ASSERT_FALSE(readIndexFile(dir / "headers" / "good.area", good));
  ASSERT_EQ(good.records.size(), 2u);
  EXPECT_STREQ(good.records[0].szSubject, "caf\xC3\xA9 \xFF\xFE ok");
  EXPECT_STREQ(good.records[1].szSubject, "truncated");
  // The NUL byte in the body has become a blank.
  EXPECT_NE(slurp(dir / "good.area").find("body with nul\n"), std::string::npos);
}

TEST_F(SoupImport, HugeLengthPrefixTakesOnlyWhatIsThere) {
  spill(dir / "areas", "b\tg\tb\n");
  // The prefix claims 2147483647 bytes while 15 follow, and those 15 still make a complete record.
  spill(dir / "b.MSG", std::string("\x7F\xFF\xFF\xFF", 4) + "Subject: short\n");
  run();
  AreaIndex idx;
  ASSERT_FALSE(readIndexFile(dir / "headers" / "g", idx));
  ASSERT_EQ(idx.records.size(), 1u);
  EXPECT_STREQ(idx.records[0].szSubject, "short");
}

TEST_F(SoupImport, AreaThatCannotBeWrittenKeepsItsPacket) {
  spill(dir / "areas", "p\tg\nq\th\n");
  spill(dir / "p.MSG", "#! rnews 1\n");
  spill(dir / "q.MSG", "#! rnews 1\n");
  // Only g is blocked. h must still be imported, and the list must stay because p.MSG is still
  // waiting.
  fs::create_directories(dir / "headers" / "g");  // the index cannot be a file
  ImportSummary s = run();
  EXPECT_EQ(s.failed, 1);
  EXPECT_EQ(s.imported, 1);
  EXPECT_TRUE(fs::exists(dir / "p.MSG"));
  EXPECT_TRUE(fs::exists(dir / "areas"));
  EXPECT_FALSE(fs::exists(dir / "q.MSG"));
}

TEST_F(SoupImport, AnAreaOrIndexThatIsALinkIsNotWrittenThrough) {
  spill(root / "victim", "keep\n");
  for (const char* link : {"area", "index", "folder"}) {
    // Each pass starts from a fresh folder; remove_all deletes a link itself and not its target,
    // so victim outlives the passes.
    fs::remove_all(dir);
    fs::create_directories(dir / "headers");
    spill(dir / "areas", "p\tg\n");
    spill(dir / "p.MSG", "#! rnews 1\nSubject: s\n");
    if (std::string(link) == "area") fs::create_symlink(root / "victim", dir / "g");
    if (std::string(link) == "index") fs::create_symlink(root / "victim", dir / "headers" / "g");
    if (std::string(link) == "folder") {
      // The link needs the name headers, so the empty directory made above goes first.
      fs::remove(dir / "headers");
      fs::create_directories(root / "elsewhere");
      fs::create_directory_symlink(root / "elsewhere", dir / "headers");
    }
    EXPECT_EQ(run().failed, 1) << link;
    EXPECT_EQ(slurp(root / "victim"), "keep\n") << link;
    EXPECT_TRUE(fs::exists(dir / "p.MSG")) << link;
    if (std::string(link) == "folder") {
      EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    }
  }
}

TEST_F(SoupImport, DamagedIndexIsLeftAlone) {
  spill(dir / "areas", "p\tg\n");
  spill(dir / "p.MSG", "#! rnews 1\n");
  fs::create_directories(dir / "headers");
  // Three bytes are too few even for the length field that ends every index.
  spill(dir / "headers" / "g", "abc");
  EXPECT_EQ(run().failed, 1);
  EXPECT_EQ(slurp(dir / "headers" / "g"), "abc");
  EXPECT_TRUE(fs::exists(dir / "p.MSG"));
}

// Without an areas list nothing happens and no status is sent. A list whose only packet is absent
// is still used up, but creates no area file.
TEST_F(SoupImport, NoPacketNoChange) {
  EXPECT_EQ(run().imported, 0);
  EXPECT_TRUE(status.empty());
  spill(dir / "areas", "x\ty\n");
  ImportSummary s = run();
  EXPECT_EQ(s.skipped, 1);
  EXPECT_TRUE(s.areasDeleted);
  EXPECT_FALSE(fs::exists(dir / "y"));
}

}  // namespace
}  // namespace news
