// The profile's file on disk: read whole with a size cap (never a FIFO or device, which
// could block or never end), locked while a writer merges its change, and replaced whole
// through a temporary file in the folder of the file a link names, keeping its owner and
// mode. Our own temporary files that a killed writer left there are removed once they
// are a minute old.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

inline constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;

enum class ProfileFileError {
  NotRegularFile = 1,
  TooLarge,
};
std::error_code make_error_code(ProfileFileError e);

// The file a profile path names: links followed once, so that the file they point to is
// the one rewritten (the link stays).
std::filesystem::path resolveProfileTarget(const std::filesystem::path& file);

// The whole text of the file; a missing file gives empty text and *missing.
std::error_code readProfileFile(const std::filesystem::path& target, std::string& text, bool* missing = nullptr);

// An exclusive lock on the profile's folder (stable while the file itself is renamed
// over), held by a writer from its re-read to its rename. Creates the folder itself when
// it is missing, never the folders above it.
class ProfileLock {
 public:
  explicit ProfileLock(const std::filesystem::path& target);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  const std::error_code& error() const { return ec_; }

 private:
  int fd_ = -1;
  std::error_code ec_;
};

// Replaces the target with `text` in one rename; the target is left as it was on failure.
std::error_code replaceProfileFile(const std::filesystem::path& target, const std::string& text);

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::ProfileFileError> : std::true_type {};
