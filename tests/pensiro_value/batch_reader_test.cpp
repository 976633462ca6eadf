/*
 * Writes small files into a temporary folder, opens them with openRegularFile and reads them with
 * CsvReader. The CSV tests go through records, which collects rows until the reader returns none,
 * and then compare the rows and the error text. The last test checks which kinds of path the
 * opener turns down and with what reason.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "csv.h"
#include "regular_file.h"

namespace pensiro_value {
namespace {

class BatchFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-pv-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a string that it can write to.
    dir_ = ::mkdtemp(tmpl.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string &name, const std::string &bytes) {
    const auto p = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // it is opened for reading.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Every record of the file; the reader's error (if any) in *error.
  std::vector<std::vector<std::string>> records(const std::string &bytes, std::string *error) {
    std::string why;
    const int fd = openRegularFile(write("in.csv", bytes), &why);
    EXPECT_GE(fd, 0) << why;
    CsvReader in(fd);
    std::vector<std::vector<std::string>> out;
    while (auto r = in.next(error)) out.push_back(*r);
    return out;
  }
  std::filesystem::path dir_;
};

TEST_F(BatchFile, QuotedFieldsHoldCommasQuotesAndLineEnds) {
  std::string error;
  // A line end inside quotes stays in the field, a doubled quote becomes one, and the comma before
  // the last line end makes an empty final field.
  const auto r = records("a,\"b,c\",\"say \"\"x\"\"\"\r\n\"two\nlines\",\n", &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], (std::vector<std::string>{"a", "b,c", "say \"x\""}));
  EXPECT_EQ(r[1], (std::vector<std::string>{"two\nlines", ""}));
}

TEST_F(BatchFile, FaultsStopTheReaderWithAReason) {
  // before counts the whole rows returned ahead of the fault. The NUL literal is split so that the
  // zeros after it are not read as part of the escape, and its 11 bytes are counted out. The last
  // case is all commas, so no field is too long and the row limit is what stops it.
  struct Case { std::string bytes, error; std::size_t before; } cases[] = {
      {"a,b\n\"open", "unterminated quoted field", 1},
      {std::string("a,b\n1\0" "00,2\n", 11), "a NUL byte in a field", 1},
      {"a\n" + std::string(kMaxCsvField + 1, 'x'), "a field longer than 1024 bytes", 1},
      {std::string(kMaxCsvRecord + 10, ','), "a row longer than 65536 bytes", 0},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_EQ(records(c.bytes, &error).size(), c.before) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(BatchFile, OnlyARegularFileIsOpened) {
  std::string why;
  const std::string fifo = (dir_ / "fifo").string();
  // A blocking open of a FIFO for reading waits for a writer, so a wrong opener would hang here,
  // not fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(openRegularFile(fifo, &why), -1) << "would wait for a writer";
  EXPECT_EQ(why, "not a regular file");
  EXPECT_EQ(openRegularFile("/dev/zero", &why), -1);
  EXPECT_EQ(openRegularFile(dir_.string(), &why), -1);
  EXPECT_EQ(why, "is a directory");
  EXPECT_EQ(openRegularFile((dir_ / "none").string(), &why), -1);
  EXPECT_EQ(why, "No such file or directory");
  const int fd = openRegularFile(write("ok.csv", "a\n"), &why);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads block as usual";
  ::close(fd);
}

}  // namespace
}  // namespace pensiro_value
