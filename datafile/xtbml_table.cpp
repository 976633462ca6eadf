/*
 * Reads a mortality table from XML into one run of rates by consecutive age, and makes a short key
 * from its identity. readXtbmlTable takes the descriptive fields, picks the first Table with a
 * single axis, checks each row on its own while gathering the rows by age, and then checks the run
 * as a whole for gaps and for rates falling back from 1. A failure at any step returns nothing,
 * with the path before the reason. Choices that do not fail the read are recorded in notes for the
 * caller.
 */
#include "datafile/xtbml_table.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <iterator>
#include <map>

namespace datafile {

namespace {

// A null pointer and text of blanks alone both give an empty string, so callers need only test for
// empty.
std::string trimmed(const char* s) {
  std::string t(s ? s : "");
  const auto b = t.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The whole text must be used up: "45a" stops at 'a' and fails. Empty text is refused first
// because strtol would end at its '\0' and pass it as 0. errno is cleared beforehand since strtol
// sets it on overflow but does not reset it on success.
bool wholeNumber(const std::string& s, long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Works as wholeNumber does, but strtod also accepts "inf" and "nan", which the last test refuses.
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// The sex a table's name or keywords give: female before male, since "female" holds "male".
Sex sexOf(const pugi::xml_node& cc) {
  std::string text = lower(trimmed(cc.child_value("TableName")));
  for (pugi::xml_node k : cc.children("KeyWord")) {
    // The blank keeps the end of one text and the start of the next from joining into a word that
    // the searches below would find.
    text += ' ';
    text += lower(trimmed(k.child_value()));
  }
  if (text.find("female") != std::string::npos) return Sex::Female;
  if (text.find("male") != std::string::npos) return Sex::Male;
  return Sex::General;
}

// Rows directly under the outer Axis mean one dimension; an Axis nested in it means a second one.
// pugixml gives an empty node for a missing child, so the chain needs no test at each step.
bool isOneDimensional(const pugi::xml_node& table) {
  const pugi::xml_node axis = table.child("Values").child("Axis");
  return axis && axis.child("Y") && !axis.child("Axis");
}

}  // namespace

std::optional<XtbmlTable> readXtbmlTable(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<XtbmlTable> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
  if (!parsed) return fail(std::string("not readable XML: ") + parsed.description() +
                           " at byte " + std::to_string(parsed.offset));
  const pugi::xml_node root = doc.child("XTbML");
  if (!root) return fail("not an XTbML table (no XTbML element)");
  // May be an empty node, whose child values read as empty text; of the fields below only
  // TableName is required.
  const pugi::xml_node cc = root.child("ContentClassification");

  XtbmlTable t;
  t.identity = trimmed(cc.child_value("TableIdentity"));
  t.name = trimmed(cc.child_value("TableName"));
  t.provider = trimmed(cc.child_value("ProviderName"));
  t.reference = trimmed(cc.child_value("TableReference"));
  t.sex = sexOf(cc);
  if (t.name.empty()) return fail("the table has no TableName");

  std::vector<pugi::xml_node> tables;
  for (pugi::xml_node n : root.children("Table")) tables.push_back(n);
  if (tables.empty()) return fail("no Table element");
  pugi::xml_node chosen;
  // The first match in document order wins. With a nested-axis Table followed by a plain one, the
  // second is chosen and the note reads "Table 2 of 2".
  for (const pugi::xml_node& n : tables)
    if (isOneDimensional(n)) {
      chosen = n;
      break;
    }
  if (!chosen) return fail("no table with one axis: a table by age and duration (or more axes) cannot be reduced");
  if (tables.size() > 1) t.notes.push_back("the ultimate table (Table " + std::to_string(
                                               std::distance(tables.begin(), std::find(tables.begin(), tables.end(), chosen)) + 1) +
                                           " of " + std::to_string(tables.size()) + ") is taken");
  const std::string axisName = lower(trimmed(chosen.child("MetaData").child("AxisDef").child_value("ScaleType")));
  // A table that names no scale type is accepted; only a named one without "age" in it is refused.
  if (!axisName.empty() && axisName.find("age") == std::string::npos)
    return fail("the table's axis is \"" + axisName + "\", not age");

  // The map sorts the rows, so their order in the file does not matter, and emplace reports an age
  // that is already present.
  std::map<long, double> byAge;
  for (pugi::xml_node y : chosen.child("Values").child("Axis").children("Y")) {
    long age = 0;
    double q = 0;
    const std::string at = trimmed(y.attribute("t").value());
    const std::string value = trimmed(y.child_value());
    if (!wholeNumber(at, age)) return fail("a row's age \"" + at + "\" is not a whole number");
    if (!number(value, q)) return fail("age " + at + ": \"" + value + "\" is not a rate");
    if (age < 0) return fail("age " + at + " is below 0");
    if (age > 120) return fail("age " + at + ": the data file holds ages 1 to 120");
    if (q < 0 || q > 1) return fail("age " + at + ": the rate " + value + " is outside 0 to 1");
    if (!byAge.emplace(age, q).second) return fail("age " + at + " is given twice");
  }
  // Age 0 goes only after the loop, so its rate has passed the same checks as the others. erase
  // returns the number removed, so the note appears only when there was such a row.
  if (byAge.erase(0)) t.notes.push_back("age 0 is left out: the data file's ages start at 1");
  if (byAge.empty()) return fail("the table has no rates from age 1");
  t.lowestAge = static_cast<int>(byAge.begin()->first);
  // Counts up beside the sorted ages: with 1, 2, 4 the third row meets expected = 3, and 3 is the
  // age reported missing.
  long expected = t.lowestAge;
  for (const auto& [age, q] : byAge) {
    if (age != expected) return fail("age " + std::to_string(expected) + " is missing inside the table's ages");
    t.rates.push_back(q);
    ++expected;
  }
  // Rates above 1 were refused earlier, so a rate that is not below 1 here is exactly 1. For
  // example 0.5, 1, 0.9 fails at the third age.
  bool reachedOne = false;
  for (std::size_t i = 0; i < t.rates.size(); ++i) {
    if (reachedOne && t.rates[i] < 1)
      return fail("age " + std::to_string(t.lowestAge + int(i)) + ": once a rate is 1 it must stay 1");
    reachedOne = reachedOne || t.rates[i] == 1;
  }
  return t;
}

// Punctuation and blanks are skipped, and the prefix leaves room for five characters: "17-03a"
// gives "SOA1703A", "123456" gives "SOA12345". An empty identity gives "SOA" alone.
std::string xtbmlKey(const XtbmlTable& t) {
  std::string key = "SOA";
  for (char c : t.identity)
    if (std::isalnum(static_cast<unsigned char>(c))) key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return key.substr(0, 8);
}

}  // namespace datafile
