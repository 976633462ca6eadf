// Profiles: named binary values by application and key, kept in an INI file.
// Every write goes to disk at once through a temporary file and a rename, so a failed
// write leaves both the file and the values held here as they were. A write re-reads the
// file under a lock and changes only its own key (or deletion), so writers sharing the
// file keep each other's keys. The file must be a regular file of at most 1 MiB; a link
// is followed and the file it names is rewritten.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/services/profile_codec.h"

namespace platform {

class Profile {
 public:
  // Reads the file if it exists (a missing file is an empty profile that the first write
  // creates, and its folder when that is missing). Null when the file exists but cannot
  // be read, is no regular file or is larger than 1 MiB.
  static std::unique_ptr<Profile> open(const std::filesystem::path& file, std::error_code& ec);

  // The whole value; nullopt when the application or key is missing.
  std::optional<Bytes> queryData(std::string_view app, std::string_view key) const;
  // Copies at most bufferSize bytes into buffer and answers how many it copied;
  // nullopt (buffer untouched) when the key is missing.
  std::optional<std::size_t> queryData(std::string_view app, std::string_view key, void* buffer,
                                       std::size_t bufferSize) const;
  std::optional<std::size_t> querySize(std::string_view app, std::string_view key) const;
  // The value as text, up to its first zero byte.
  std::optional<std::string> queryString(std::string_view app, std::string_view key) const;

  std::error_code writeData(std::string_view app, std::string_view key, const void* data,
                            std::size_t size);
  std::error_code writeString(std::string_view app, std::string_view key, std::string_view text) {
    return writeData(app, key, text.data(), text.size());
  }
  std::error_code deleteKey(std::string_view app, std::string_view key);
  std::error_code deleteApp(std::string_view app);

  std::vector<std::string> apps() const;
  std::vector<std::string> keys(std::string_view app) const;
  const std::filesystem::path& file() const { return file_; }

  // Values answered for keys the file does not hold (the user's locale behind the
  // national settings). Never written to the file.
  void setFallback(std::string_view app, std::map<std::string, Bytes> values);
  // Values of this application are zero-terminated texts: a value read back without its
  // terminating zero (typed into the file by hand) gets one.
  void markStringApp(std::string_view app);

 private:
  explicit Profile(std::filesystem::path file) : file_(std::move(file)) {}
  using Sections = std::map<std::string, std::map<std::string, Bytes>, std::less<>>;
  const Bytes* find(std::string_view app, std::string_view key) const;
  std::optional<Bytes> lookup(std::string_view app, std::string_view key) const;
  // Applies `change` to the file's current contents and writes them; a change that answers
  // false (nothing to delete) writes nothing.
  std::error_code update(const std::function<bool(Sections&)>& change);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  Sections values_;
  Sections fallback_;
  std::set<std::string, std::less<>> stringApps_;
};

// Loads INI text into sections; exposed for tests of the file form.
std::map<std::string, std::map<std::string, Bytes>, std::less<>> parseProfileText(
    const std::string& text);

// PENSIRO.INI beside the program, or the file named by PENSIRO_INI.
std::filesystem::path programProfilePath();

}  // namespace platform
