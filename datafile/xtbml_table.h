// A published mortality table in the Society of Actuaries' XTbML form (the XML of the
// mort.soa.org collection): ContentClassification (identity, name, provider, reference,
// keywords) and one or more Table elements, each with MetaData/AxisDef and Values/Axis rows
// of Y t="age". Read with pugixml.
//
// One-dimensional tables only: an aggregate table, or the ultimate table of a
// select-and-ultimate one (the Table whose rows hold rates directly, not a nested duration
// axis). A table from age 0 is taken from age 1, where the data file's ages start.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "datafile/file_records.h"

namespace datafile {

struct XtbmlTable {
  std::string identity;   // TableIdentity
  std::string name;       // TableName, whole
  std::string provider;   // ProviderName
  std::string reference;  // TableReference
  Sex sex = Sex::General;
  int lowestAge = 0;
  std::vector<double> rates;  // ages lowestAge, lowestAge + 1, ...
  std::vector<std::string> notes;  // what was taken and how: the ultimate column, age 0 left out
  int highestAge() const { return lowestAge + static_cast<int>(rates.size()) - 1; }
};

// Null with the reason in *error: not XTbML, no table it can reduce to one axis, ages above
// 120, a rate outside 0 to 1 or not a number, an age missing inside the range.
std::optional<XtbmlTable> readXtbmlTable(const std::string& path, std::string* error);

// The key made from the table's identity when none is given: "SOA" and the identity, at most
// 8 characters, upper case.
std::string xtbmlKey(const XtbmlTable& t);

}  // namespace datafile
