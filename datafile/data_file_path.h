// Where the program's data file lives: PENSIRO.DAT in the program's own directory.
#pragma once
#include <string>

namespace datafile {

// The directory of `programPath` followed by "PENSIRO.DAT".
std::string dataFileBeside(const std::string& programPath);
// The same for the running program (/proc/self/exe); empty when that cannot be read.
std::string defaultDataFilePath();

}  // namespace datafile
