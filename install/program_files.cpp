/*
 * Builds the ordered list of program files and copies them into a target folder. copySteps makes
 * four steps, the last filled with the libraries from the folder libraryFolder picks; copyStep
 * hands its paths in order to copyInto, which chooses between copyLink and copyRegular. Both work
 * under a temporary name in the target's own folder, since rename can replace an entry in one move
 * only within one file system. Errors travel back as error codes, and the first one ends the step.
 */
#include "install/program_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace install {

namespace fs = std::filesystem;

namespace {

// rfind from position 0 is a prefix test: "libpensiro.so.1" passes like the plain name, while
// "liborvello-a.txt" fails for want of ".so".
bool isOurLibrary(const std::string& name) {
  return name.rfind(kLibraryFile, 0) == 0 ||
         (name.rfind("liborvello-", 0) == 0 && name.find(".so") != std::string::npos);
}

std::error_code lastError() { return {errno, std::generic_category()}; }

// A fresh, empty file of a hidden temporary name in `dir`; its path in `tmp`.
int makeTemporary(const fs::path& dir, const std::string& name, std::string& tmp) {
  // mkstemp writes the final name over the six X in this buffer, so the caller learns the real
  // path from it.
  tmp = (dir / ("." + name + ".XXXXXX")).string();
  return ::mkstemp(tmp.data());
}

std::error_code copyRegular(const fs::path& source, const fs::path& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return lastError();
  struct stat st {};
  std::string tmp;
  int out = -1;
  std::error_code ec;
  if (::fstat(in, &st) != 0 || (out = makeTemporary(target.parent_path(), target.filename().string(), tmp)) < 0) {
    // errno is saved before close, which may change it.
    ec = lastError();
    ::close(in);
    return ec;
  }
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) { ec = lastError(); break; }
    if (n == 0) break;
    // write may take less than asked: with n = 65536 and a first write of 40000, the next starts
    // at buf + 40000 for the other 25536 bytes.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) { ec = lastError(); break; }
      done += w;
    }
    // The break on a write error leaves only the inner loop; this one ends the copy.
    if (ec) break;
  }
  // mkstemp creates the file for its owner alone, so the source's permission bits are set here.
  // The fsync comes before the rename, so that the final name does not reach the disk ahead of its
  // contents.
  if (!ec && (::fchmod(out, st.st_mode & 07777) != 0 || ::fsync(out) != 0)) ec = lastError();
  // A delayed write error may show up only at close, so it counts too, but it does not hide an
  // earlier one.
  if (::close(out) != 0 && !ec) ec = lastError();
  ::close(in);
  if (!ec && ::rename(tmp.c_str(), target.c_str()) != 0) ec = lastError();
  if (ec) ::unlink(tmp.c_str());
  return ec;
}

// symlink refuses an existing name, so mkstemp serves only to find a free one and its file is
// removed again. Another process may take the name in between; that gives EEXIST and a new name is
// tried, up to 16 times.
std::error_code copyLink(const std::string& linkTarget, const fs::path& target) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string tmp;
    int fd = makeTemporary(target.parent_path(), target.filename().string(), tmp);
    if (fd < 0) return lastError();
    ::close(fd);
    ::unlink(tmp.c_str());
    if (::symlink(linkTarget.c_str(), tmp.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return lastError();
    }
    // rename replaces an old link itself, not the file it leads to.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
      std::error_code ec = lastError();
      ::unlink(tmp.c_str());
      return ec;
    }
    return {};
  }
  return std::make_error_code(std::errc::file_exists);
}

}  // namespace

fs::path libraryFolder(const fs::path& sourceDir) {
  std::error_code ec;
  // symlink_status does not follow links, so a library link counts even when its target is absent.
  if (fs::exists(fs::symlink_status(sourceDir / kLibraryFile, ec))) return sourceDir;
  fs::path lib = sourceDir.parent_path() / "lib";
  if (fs::exists(fs::symlink_status(lib / kLibraryFile, ec))) return lib;
  // Found in neither place, the library is looked for beside the installer, and copySteps lists it
  // there.
  return sourceDir;
}

std::vector<CopyStep> copySteps(const fs::path& sourceDir) {
  std::vector<CopyStep> steps{{kProgramFile, {sourceDir / kProgramFile}},
                              {kDataFile, {sourceDir / kDataFile}},
                              {kHelpFile, {sourceDir / kHelpFile}},
                              {kLibraryFile, {}}};
  fs::path lib = libraryFolder(sourceDir);
  std::vector<fs::path> files, links;
  std::error_code ec;
  for (fs::directory_iterator it(lib, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!isOurLibrary(name)) continue;
    fs::file_status st = it->symlink_status(ec);
    if (fs::is_symlink(st)) links.push_back(it->path());
    else if (fs::is_regular_file(st)) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the copy order the same on each run.
  std::sort(files.begin(), files.end());
  std::sort(links.begin(), links.end());
  if (std::find(links.begin(), links.end(), lib / kLibraryFile) == links.end() &&
      std::find(files.begin(), files.end(), lib / kLibraryFile) == files.end())
    links.push_back(lib / kLibraryFile);  // missing: its copy fails, as it must
  // Index 3 is the library entry of the list above, so a step added before it must move this
  // index. Files precede links, so a link's neighbour is normally in place before the link.
  steps[3].sources = files;
  steps[3].sources.insert(steps[3].sources.end(), links.begin(), links.end());
  return steps;
}

// The result is flat, one entry per path across all steps, in the order in which copyStep walks
// them. A failed lstat still adds its 0, so sizes and paths stay in line.
std::vector<std::uint64_t> sourceSizes(const std::vector<CopyStep>& steps) {
  std::vector<std::uint64_t> sizes;
  for (const CopyStep& s : steps)
    for (const fs::path& p : s.sources) {
      struct stat st {};
      sizes.push_back(::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0);
    }
  return sizes;
}

std::error_code copyInto(const fs::path& source, const fs::path& targetDir) {
  fs::path target = targetDir / source.filename();
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0) return lastError();
  if (S_ISLNK(st.st_mode)) {
    char buf[4096];
    ssize_t n = ::readlink(source.c_str(), buf, sizeof buf - 1);
    if (n < 0) return lastError();
    // readlink adds no terminator, so the length comes from n.
    std::string linkTarget(buf, static_cast<size_t>(n));
    // A link to a neighbour is kept as a link; one that leads elsewhere is copied as its file.
    if (linkTarget.find('/') == std::string::npos) return copyLink(linkTarget, target);
  }
  // Opening the source follows the link, so the target receives the contents under the link's own
  // name.
  return copyRegular(source, target);
}

// Files copied before a failure stay in the target; a repeated call simply replaces them.
std::error_code copyStep(const CopyStep& step, const fs::path& targetDir) {
  for (const fs::path& p : step.sources)
    if (std::error_code ec = copyInto(p, targetDir)) return ec;
  return {};
}

}  // namespace install
