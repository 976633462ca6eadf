#include "platform/services/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "temp_dir.h"

namespace platform {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

struct ValueCase {
  const char* key;
  Bytes value;
  bool plainInFile;  // written as text rather than hex
};

std::vector<ValueCase> valueCases() {
  Bytes allBytes(256);
  for (int i = 0; i < 256; ++i) allBytes[i] = static_cast<std::uint8_t>(i);
  Bytes posns(36);
  for (int i = 0; i < 36; ++i) posns[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 200 + i);
  return {
      {"DatePref", bytesOf("M"), true},
      {"ProvState", Bytes{1, 8}, false},
      {"POSNS", posns, false},
      {"AllBytes", allBytes, false},
      {"Empty", Bytes{}, true},
      {"Euro", bytesOf("\xE2\x82\xAC 12,50"), true},
      {"Semicolon", bytesOf("a ; b"), false},    // the reader would cut at the comment
      {"Blanks", bytesOf(" padded "), false},    // the reader would trim them
      {"LooksHex", bytesOf("hex:0102"), false},  // text that reads like our own marker
      {"Zero", bytesOf(std::string_view("2\0", 2)), false},
      {"BadUtf8", Bytes{'a', 0xC3, 'b'}, false},
      {"Long", Bytes(300, 'x'), false},          // past the reader's line length
  };
}

TEST(Profile, ValuesRoundTripThroughTheFileExactly) {
  TempDir dir;
  const auto file = dir / "PENSIRO.INI";
  std::error_code ec;
  {
    auto p = Profile::open(file, ec);
    ASSERT_TRUE(p) << ec.message();
    for (const auto& c : valueCases())
      ASSERT_FALSE(p->writeData("ORVELL", c.key, c.value.data(), c.value.size())) << c.key;
  }
  auto again = Profile::open(file, ec);
  ASSERT_TRUE(again);
  for (const auto& c : valueCases()) {
    auto v = again->queryData("ORVELL", c.key);
    ASSERT_TRUE(v) << c.key;
    EXPECT_EQ(*v, c.value) << c.key;
    EXPECT_EQ(again->querySize("ORVELL", c.key), c.value.size()) << c.key;
  }

  // Text stays readable, binary goes out as hex, and no line outgrows the reader.
  const std::string text = readText(file);
  EXPECT_NE(text.find("\nDatePref=M\n"), std::string::npos);
  EXPECT_NE(text.find("\nProvState=hex:0108\n"), std::string::npos);
  EXPECT_NE(text.find("\nEuro=\xE2\x82\xAC 12,50\n"), std::string::npos);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 199u) << line;
}

TEST(Profile, BufferedQueryCopiesWhatFitsAndMissingKeysFail) {
  TempDir dir;
  std::error_code ec;
  auto p = Profile::open(dir / "p.ini", ec);
  ASSERT_FALSE(p->writeString("ORVELL", "Key", "abcdef"));

  char buf[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(p->queryData("ORVELL", "Key", buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 4), "abc#");
  EXPECT_FALSE(p->queryData("ORVELL", "Nope", buf, 3));
  EXPECT_FALSE(p->queryData("Other", "Key", buf, 3));
  EXPECT_EQ(std::string(buf, 4), "abc#");
  EXPECT_FALSE(p->querySize("ORVELL", "key")) << "keys keep their letter case";
  EXPECT_EQ(p->queryString("ORVELL", "Key"), "abcdef");
}

TEST(Profile, DeletesPersist) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_FALSE(p->writeString("A", "one", "1"));
  ASSERT_FALSE(p->writeString("A", "two", "2"));
  ASSERT_FALSE(p->writeString("B", "three", "3"));
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(p->deleteKey("A", "one"));
  EXPECT_TRUE(p->deleteKey("A", "one")) << "deleting a missing key is an error";
  EXPECT_FALSE(p->deleteApp("B"));

  auto again = Profile::open(file, ec);
  EXPECT_EQ(again->apps(), std::vector<std::string>{"A"});
  EXPECT_EQ(again->keys("A"), std::vector<std::string>{"two"});
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "rewriting keeps the file's mode";
}

TEST(Profile, NamesTheFileCannotHoldAreRefused) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_FALSE(p->writeString("A", "ok", "1"));
  const std::string before = readText(file);
  for (const char* bad : {"", "a=b", "a:b", "[x]", " lead", ";comment", "line\nbreak",
                          "0123456789012345678901234567890123456789012345678901"}) {
    EXPECT_EQ(p->writeString("A", bad, "v"), std::errc::invalid_argument) << bad;
    EXPECT_EQ(p->writeString(bad, "k", "v"), std::errc::invalid_argument) << bad;
  }
  EXPECT_EQ(readText(file), before);
}

TEST(Profile, AFailedWriteKeepsTheOldValuesAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto file = dir / "p.ini";
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_FALSE(p->writeString("A", "k", "old"));
  // Something else now stands where the file was: the rename over it must fail.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  writeText(file / "inside", "x");

  EXPECT_TRUE(p->writeString("A", "k", "new"));
  EXPECT_EQ(p->queryString("A", "k"), "old");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.path() != file;
  EXPECT_EQ(entries, 0) << "the temporary file was left behind";
}

TEST(Profile, ReadsAHandWrittenFile) {
  TempDir dir;
  const auto file = dir / "p.ini";
  writeText(file,
            "; written by hand\n"
            "[ORVELL]\n"
            "DatePref = D\n"
            "ProvState=hex:0109\n"
            "Broken=hex:zz\n"
            "# another comment\n"
            "[Other]\n"
            "Name=Ann Smith\n");
  std::error_code ec;
  auto p = Profile::open(file, ec);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->queryData("ORVELL", "DatePref"), bytesOf("D"));
  EXPECT_EQ(p->queryData("ORVELL", "ProvState"), (Bytes{1, 9}));
  EXPECT_EQ(p->queryData("ORVELL", "Broken"), bytesOf("hex:zz")) << "kept as the text it is";
  EXPECT_EQ(p->queryString("Other", "Name"), "Ann Smith");
}

TEST(Profile, AnUnreadableFileIsAnError) {
  TempDir dir;
  std::error_code ec;
  EXPECT_FALSE(Profile::open(dir.path(), ec));  // a directory
  EXPECT_TRUE(ec);
  auto missing = Profile::open(dir / "sub" / "new.ini", ec);
  ASSERT_TRUE(missing) << "a missing file is an empty profile";
  EXPECT_FALSE(missing->writeString("A", "k", "v")) << "its folder is made on the first write";
  EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "new.ini"));
}

TEST(Profile, ProgramProfileIsBesideTheProgramUnlessTheEnvironmentSaysOtherwise) {
  ::unsetenv("PENSIRO_INI");
  const auto beside = programProfilePath();
  EXPECT_EQ(beside.filename(), "PENSIRO.INI");
  EXPECT_EQ(beside.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
  ::setenv("PENSIRO_INI", "/somewhere/test.ini", 1);
  EXPECT_EQ(programProfilePath(), "/somewhere/test.ini");
  ::unsetenv("PENSIRO_INI");
}

}  // namespace
}  // namespace platform
