// Names from a packet's "areas" file become file names in the packet folder. Only a plain
// name that stays inside that folder is accepted.
#pragma once
#include <string>

namespace news {

// Not empty, at most 200 bytes, no "/", no "..", no leading ".", no control character,
// and none of the folder's own names ("areas", "headers", "titles").
bool isSafeAreaName(const std::string& name);

// The name as a status line may show it: control characters become "?", cut at 60.
std::string printableName(const std::string& name);

}  // namespace news
