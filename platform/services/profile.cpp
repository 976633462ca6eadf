/*
 * Answers queries from values held in memory, while each change goes through the file first.
 * Queries run through lookup, which searches the file's values before the fallback and completes
 * string values. Changes run through update, which locks and re-reads the file, applies one
 * change, replaces the file and only then adopts the result in memory. Neither find nor update
 * takes mutex_; their callers hold it for the whole call.
 */
#include "platform/services/profile.h"

#include <ini.h>

#include <cstdlib>
#include <cstring>

#include "platform/services/process_paths.h"
#include "platform/services/profile_file.h"

namespace platform {
namespace {

using Sections = std::map<std::string, std::map<std::string, Bytes>, std::less<>>;

struct ParseState {
  Sections* out;
  // Copies, because inih reuses its name buffers between calls.
  std::string lastSection, lastKey;
  bool inHex = false;  // the last value was hex, so an indented line continues it
};

int onValue(void* user, const char* section, const char* name, const char* value) {
  auto& st = *static_cast<ParseState*>(user);
  const std::string_view v(value);
  Bytes& slot = (*st.out)[section][name];
  // inih reports an indented line as another value of the same key. A 40-byte value is 80 digits:
  // the first call carries "hex:" and 64 digits and stores 32 bytes, the second carries the other
  // 16 and appends 8. A repeated "hex:" starts the value afresh instead.
  const bool continuation = st.inHex && st.lastSection == section && st.lastKey == name &&
                            !v.starts_with(kHexPrefix);
  if (continuation) {
    Bytes more;
    if (decodeHex(v, more)) slot.insert(slot.end(), more.begin(), more.end());
    return 1;
  }
  st.lastSection = section;
  st.lastKey = name;
  // Cleared first, so that only a successful decode below lets the next line continue this value.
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
    // An application without keys gets no header. The rest comes out in map order, so equal
    // contents give equal text.
    if (keys.empty()) continue;
    if (!out.empty()) out += '\n';
    out += '[' + app + "]\n";
    for (const auto& [key, value] : keys) out += key + '=' + encodeProfileValue(value) + '\n';
  }
  return out;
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
  std::string text;
  ec = readProfileFile(file, text);
  if (ec) return nullptr;
  p->values_ = parseProfileText(text);
  return p;
}

// The pointer leads into one of the maps, so it holds only while the caller keeps mutex_; lookup
// copies the value before letting go.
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
  // "abc" typed by hand comes back as 4 bytes, and querySize answers 4 as well. A value that
  // already ends in zero is left alone, and an empty one becomes a single zero.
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
  // A 10-byte value and a 4-byte buffer give 4 copied bytes and the answer 4; querySize tells the
  // full length.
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

std::error_code Profile::update(const std::function<bool(Sections&)>& change) {
  // Another Profile on the same file (in this program or another) may have written since
  // this one read it: merge this change into what the file holds now, under its lock.
  const std::filesystem::path target = resolveProfileTarget(file_);
  // Taken before the read and held until return, so no other writer using this lock can slip in
  // between the read and the rename.
  ProfileLock lock(target);
  if (lock.error()) return lock.error();
  std::string text;
  if (auto ec = readProfileFile(target, text)) return ec;
  Sections current = parseProfileText(text);
  // Leaves before anything is written, with values_ unchanged too.
  if (!change(current)) return std::make_error_code(std::errc::no_such_file_or_directory);
  if (auto ec = replaceProfileFile(target, render(current))) return ec;
  // Reached only once the file is replaced, so a failed write leaves memory as it was. This also
  // brings in keys that other writers have added.
  values_ = std::move(current);
  return {};
}

std::error_code Profile::writeData(std::string_view app, std::string_view key, const void* data,
                                   std::size_t size) {
  if (!isValidProfileName(app) || !isValidProfileName(key) || (size && !data))
    return std::make_error_code(std::errc::invalid_argument);
  std::lock_guard lock(mutex_);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  Bytes value(bytes, bytes + size);
  return update([&](Sections& s) {
    // Moving the value out is fine because update calls the change at most once.
    s[std::string(app)][std::string(key)] = std::move(value);
    return true;
  });
}

std::error_code Profile::deleteKey(std::string_view app, std::string_view key) {
  std::lock_guard lock(mutex_);
  return update([&](Sections& s) {
    auto a = s.find(app);
    if (a == s.end() || a->second.erase(std::string(key)) == 0) return false;
    // Dropping the emptied application here means a later deleteApp reports it as missing.
    if (a->second.empty()) s.erase(a);
    return true;
  });
}

std::error_code Profile::deleteApp(std::string_view app) {
  std::lock_guard lock(mutex_);
  return update([&](Sections& s) {
    auto a = s.find(app);
    if (a == s.end()) return false;
    s.erase(a);
    return true;
  });
}

std::vector<std::string> Profile::apps() const {
  std::lock_guard lock(mutex_);
  // The set merges names present in both the file and the fallback, and sorts them.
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
  // The new values replace the application's whole earlier fallback; they are not merged with it.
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
