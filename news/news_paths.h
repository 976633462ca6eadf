// Where the news files live: the packet folder from SOUPFILES, the connect log from ETC,
// the newsrc and request files from the profile (defaults under $HOME/news/).
#pragma once
#include <filesystem>
#include <optional>

#include "platform/services/profile.h"

namespace news {

std::optional<std::filesystem::path> soupFolder();       // SOUPFILES, when set and not empty
std::optional<std::filesystem::path> connectLogFile();   // ETC/CONNECT.LOG, when ETC is set
// "ORVELL" "NewsrcFile", else $HOME/news/NEWSRC2.
std::filesystem::path newsrcFile(const platform::Profile* profile);
// "ORVELL" "RequestFile", else $HOME/news/NEWSRC1.
std::filesystem::path requestFile(const platform::Profile* profile);

}  // namespace news
