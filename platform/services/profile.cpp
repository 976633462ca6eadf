#include "platform/services/profile.h"

#include <fcntl.h>
#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/services/process_paths.h"

namespace platform {
namespace {

using Sections = std::map<std::string, std::map<std::string, Bytes>, std::less<>>;

struct ParseState {
  Sections* out;
  std::string lastSection, lastKey;
  bool inHex = false;  // the last value was hex, so an indented line continues it
};

int onValue(void* user, const char* section, const char* name, const char* value) {
  auto& st = *static_cast<ParseState*>(user);
  const std::string_view v(value);
  Bytes& slot = (*st.out)[section][name];
  const bool continuation = st.inHex && st.lastSection == section && st.lastKey == name &&
                            !v.starts_with(kHexPrefix);
  if (continuation) {
    Bytes more;
    if (decodeHex(v, more)) slot.insert(slot.end(), more.begin(), more.end());
    return 1;
  }
  st.lastSection = section;
  st.lastKey = name;
  st.inHex = false;
  if (v.starts_with(kHexPrefix)) {
    Bytes bytes;
    if (decodeHex(v.substr(kHexPrefix.size()), bytes)) {
      slot = std::move(bytes);
      st.inHex = true;
      return 1;
    }
  }
  slot.assign(v.begin(), v.end());  // plain text, or hex that is not ours: keep it as text
  return 1;
}

std::string render(const Sections& values) {
  std::string out;
  for (const auto& [app, keys] : values) {
    if (keys.empty()) continue;
    if (!out.empty()) out += '\n';
    out += '[' + app + "]\n";
    for (const auto& [key, value] : keys) out += key + '=' + encodeProfileValue(value) + '\n';
  }
  return out;
}

std::error_code lastError() { return {errno, std::system_category()}; }

std::error_code writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

Sections parseProfileText(const std::string& text) {
  Sections out;
  ParseState st{&out, {}, {}, false};
  ini_parse_string(text.c_str(), onValue, &st);
  return out;
}

std::unique_ptr<Profile> Profile::open(const std::filesystem::path& file, std::error_code& ec) {
  ec.clear();
  std::unique_ptr<Profile> p(new Profile(file));
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return p;
    ec = lastError();
    return nullptr;
  }
  std::string text;
  char chunk[8192];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ec = lastError();
      ::close(fd);
      return nullptr;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  p->values_ = parseProfileText(text);
  return p;
}

const Bytes* Profile::find(std::string_view app, std::string_view key) const {
  for (const Sections* s : {&values_, &fallback_}) {
    auto a = s->find(app);
    if (a == s->end()) continue;
    auto k = a->second.find(std::string(key));
    if (k != a->second.end()) return &k->second;
  }
  return nullptr;
}

std::optional<Bytes> Profile::lookup(std::string_view app, std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Bytes* v = find(app, key);
  if (!v) return std::nullopt;
  Bytes out = *v;
  if (stringApps_.contains(app) && (out.empty() || out.back() != 0)) out.push_back(0);
  return out;
}

std::optional<Bytes> Profile::queryData(std::string_view app, std::string_view key) const {
  return lookup(app, key);
}

std::optional<std::size_t> Profile::queryData(std::string_view app, std::string_view key,
                                              void* buffer, std::size_t bufferSize) const {
  auto v = lookup(app, key);
  if (!v) return std::nullopt;
  const std::size_t n = std::min(bufferSize, v->size());
  if (n) std::memcpy(buffer, v->data(), n);
  return n;
}

std::optional<std::size_t> Profile::querySize(std::string_view app, std::string_view key) const {
  auto v = lookup(app, key);
  if (!v) return std::nullopt;
  return v->size();
}

std::optional<std::string> Profile::queryString(std::string_view app, std::string_view key) const {
  auto v = lookup(app, key);
  if (!v) return std::nullopt;
  std::string s(v->begin(), v->end());
  if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
  return s;
}

std::error_code Profile::save(const Sections& values) const {
  // Write beside the file and rename over it: the old file stays whole until the new one is.
  const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return ec;
  std::string name = ".";
  name += file_.filename().string();
  name += ".XXXXXX";
  std::string tmp = (dir / name).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return lastError();
  struct stat old{};
  ::fchmod(fd, ::stat(file_.c_str(), &old) == 0 ? (old.st_mode & 0777) : 0644);  // keep its mode
  ec = writeAll(fd, render(values));
  if (!ec && ::fsync(fd) != 0) ec = lastError();
  if (::close(fd) != 0 && !ec) ec = lastError();
  if (!ec && ::rename(tmp.c_str(), file_.c_str()) != 0) ec = lastError();
  if (ec) {
    ::unlink(tmp.c_str());
    return ec;
  }
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::error_code Profile::writeData(std::string_view app, std::string_view key, const void* data,
                                   std::size_t size) {
  if (!isValidProfileName(app) || !isValidProfileName(key) || (size && !data))
    return std::make_error_code(std::errc::invalid_argument);
  std::lock_guard lock(mutex_);
  Sections next = values_;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  next[std::string(app)][std::string(key)] = Bytes(bytes, bytes + size);
  if (auto ec = save(next)) return ec;
  values_ = std::move(next);
  return {};
}

std::error_code Profile::deleteKey(std::string_view app, std::string_view key) {
  std::lock_guard lock(mutex_);
  auto a = values_.find(app);
  if (a == values_.end() || !a->second.contains(std::string(key)))
    return std::make_error_code(std::errc::no_such_file_or_directory);
  Sections next = values_;
  next.find(app)->second.erase(std::string(key));
  if (next.find(app)->second.empty()) next.erase(next.find(app));
  if (auto ec = save(next)) return ec;
  values_ = std::move(next);
  return {};
}

std::error_code Profile::deleteApp(std::string_view app) {
  std::lock_guard lock(mutex_);
  auto a = values_.find(app);
  if (a == values_.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
  Sections next = values_;
  next.erase(next.find(app));
  if (auto ec = save(next)) return ec;
  values_ = std::move(next);
  return {};
}

std::vector<std::string> Profile::apps() const {
  std::lock_guard lock(mutex_);
  std::set<std::string> names;
  for (const Sections* s : {&values_, &fallback_})
    for (const auto& [app, keys] : *s)
      if (!keys.empty()) names.insert(app);
  return {names.begin(), names.end()};
}

std::vector<std::string> Profile::keys(std::string_view app) const {
  std::lock_guard lock(mutex_);
  std::set<std::string> names;
  for (const Sections* s : {&values_, &fallback_})
    if (auto a = s->find(app); a != s->end())
      for (const auto& [key, value] : a->second) names.insert(key);
  return {names.begin(), names.end()};
}

void Profile::setFallback(std::string_view app, std::map<std::string, Bytes> values) {
  std::lock_guard lock(mutex_);
  auto& slot = fallback_[std::string(app)];
  slot.clear();
  for (auto& [k, v] : values) slot.emplace(k, std::move(v));
}

void Profile::markStringApp(std::string_view app) {
  std::lock_guard lock(mutex_);
  stringApps_.emplace(app);
}

std::filesystem::path programProfilePath() {
  if (const char* env = std::getenv("PENSIRO_INI"); env && *env) return env;
  return programDirectory() / "PENSIRO.INI";
}

}  // namespace platform
