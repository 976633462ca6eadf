// The data file on disk: what is not a regular file is refused at once, and a writer's
// replace() puts a new file in place of the one a link names while keeping the lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "datafile/posix_file.h"

namespace datafile {
namespace {

namespace fs = std::filesystem;

struct Dir {
  Dir() : path(fs::temp_directory_path() / ("orvello-posix-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~Dir() { fs::remove_all(path); }
  fs::path path;
};

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PosixFile, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  Dir d;
  const fs::path fifo = d.path / "fifo.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
    std::string why;
    EXPECT_FALSE(PosixFile::open(fifo.string(), mode, &why));
    EXPECT_EQ(why, "not a regular file");
  }
  std::string why;
  EXPECT_FALSE(readRegularFile(fifo.string(), 100, &why));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_FALSE(readRegularFile("/dev/zero", 100, &why));
  EXPECT_FALSE(PosixFile::open(d.path.string(), OpenMode::ReadOnly, &why));
  write(d.path / "big", std::string(101, 'x'));
  EXPECT_FALSE(readRegularFile((d.path / "big").string(), 100, &why));
  EXPECT_EQ(why, "larger than 100 bytes");
  EXPECT_EQ(readRegularFile((d.path / "big").string(), 101, &why)->size(), 101u);
}

TEST(PosixFile, ReplaceWritesTheLinksTargetAndKeepsTheWritersLock) {
  Dir d;
  fs::create_directory(d.path / "real");
  const fs::path target = d.path / "real" / "PENSIRO.DAT";
  write(target, "old contents");
  ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
  const fs::path link = d.path / "PENSIRO.DAT";
  fs::create_symlink("real/PENSIRO.DAT", link);

  std::string why;
  auto reader = PosixFile::open(link.string(), OpenMode::ReadOnly, &why);
  auto writer = PosixFile::open(link.string(), OpenMode::ReadWrite, &why);
  ASSERT_TRUE(reader && writer) << why;
  EXPECT_FALSE(reader->replace(std::vector<std::uint8_t>{1}, &why)) << "a reader never writes";
  const std::string fresh = "new contents, longer";
  ASSERT_TRUE(writer->replace(std::span(reinterpret_cast<const std::uint8_t*>(fresh.data()), fresh.size()), &why))
      << why;

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(target), fresh);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0604));
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path / "real"), fs::directory_iterator()), 1)
      << "no temporary file is left";
  // The writer goes on with the new file, still holding the lock; a reader that opened
  // before keeps reading the old contents whole.
  EXPECT_EQ(writer->size(), fresh.size());
  EXPECT_FALSE(PosixFile::open(link.string(), OpenMode::ReadWrite, &why));
  EXPECT_EQ(why, "in use by another program");
  std::vector<std::uint8_t> old(64);
  ASSERT_TRUE(reader->seek(0));
  EXPECT_EQ(reader->read(old), 12u);
  writer.reset();
  EXPECT_TRUE(PosixFile::open(link.string(), OpenMode::ReadWrite, &why)) << why;
}

}  // namespace
}  // namespace datafile
