/*
 * Works out the news file locations from environment variables and the profile. An unset or empty
 * variable gives no path for the packet folder and the connect log, whereas the newsrc and request
 * files always get one.
 */
#include "news/news_paths.h"

#include "platform/services/process_paths.h"

namespace news {

namespace {

std::optional<std::filesystem::path> envFolder(const char* name) {
  const std::optional<std::string> v = platform::scanEnv(name);
  if (!v || v->empty()) return std::nullopt;
  return std::filesystem::path(*v);
}

// A profile entry that is not empty wins and is used as the whole path. Otherwise the file lies in
// "news" under HOME, or under the current folder if HOME is unset or empty, as in
// "./news/NEWSRC2".
std::filesystem::path setting(const platform::Profile* profile, const char* key, const char* fallback) {
  if (profile)
    if (std::optional<std::string> s = profile->queryString("ORVELL", key); s && !s->empty()) return *s;
  const std::optional<std::string> home = platform::scanEnv("HOME");
  return std::filesystem::path(home && !home->empty() ? *home : ".") / "news" / fallback;
}

}  // namespace

std::optional<std::filesystem::path> soupFolder() { return envFolder("SOUPFILES"); }

std::optional<std::filesystem::path> connectLogFile() {
  std::optional<std::filesystem::path> etc = envFolder("ETC");
  if (!etc) return std::nullopt;
  return *etc / "CONNECT.LOG";
}

std::filesystem::path newsrcFile(const platform::Profile* p) { return setting(p, "NewsrcFile", "NEWSRC2"); }
std::filesystem::path requestFile(const platform::Profile* p) { return setting(p, "RequestFile", "NEWSRC1"); }

}  // namespace news
