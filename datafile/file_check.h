// Every invariant of a loaded data file, beyond what loading itself insists on: each live
// table has its rates packet of n * 32 bytes whose columns 1-3 follow column 0, keys and
// packet names are unique, and the written-as-constant fields hold their constants.
#pragma once
#include <string>
#include <vector>

namespace datafile {

class DataFile;

// Loads `file` (nothing is written) and lists what is wrong; empty when consistent.
std::vector<std::string> checkDataFile(DataFile& file);

}  // namespace datafile
