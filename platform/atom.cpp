/*
 * Keeps one process-wide table that gives names numbers from kFirstAtom up to 0xFFFF and counts
 * their uses. Names of the form "#n" stand for the number itself and never enter the table. The
 * two maps mirror each other, so both change together under the table's mutex.
 */
#include "platform/atom.h"

#include <cctype>
#include <charconv>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct Atom {
  // Spelled as in the add that created it; byName holds the folded form.
  std::string name;
  int uses = 0;
};

struct AtomTable {
  std::mutex mutex;
  std::map<MsgId, Atom> byNumber;
  std::map<std::string, MsgId> byName;  // lower-cased
  MsgId next = kFirstAtom;
};

AtomTable& table() {
  static AtomTable t;
  return t;
}

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "#n": the integer atom n.
bool integerAtom(std::string_view name, MsgId& out) {
  if (name.size() < 2 || name[0] != '#') return false;
  unsigned v = 0;
  auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), v);
  // A bad number still returns true, with 0 in out: "#0", "#12x" and "#49152" are rejected as
  // atoms and not registered as ordinary names.
  if (ec != std::errc() || p != name.data() + name.size() || v == 0 || v >= kFirstAtom) {
    out = 0;
    return true;
  }
  out = v;
  return true;
}

}  // namespace

MsgId addAtom(std::string_view name) {
  MsgId n = 0;
  if (name.empty()) return 0;
  if (integerAtom(name, n)) return n;
  auto& t = table();
  std::lock_guard lock(t.mutex);
  std::string key = folded(name);
  if (auto it = t.byName.find(key); it != t.byName.end()) {
    ++t.byNumber[it->second].uses;
    return it->second;
  }
  MsgId atom = 0;
  // Searches upward from the last number given out, then from the bottom, so a freed number is not
  // reused until the search wraps round. If both loops find nothing, the table is full.
  for (MsgId a = t.next; a <= 0xFFFF; ++a)
    if (!t.byNumber.count(a)) { atom = a; break; }
  if (!atom)
    for (MsgId a = kFirstAtom; a < t.next; ++a)
      if (!t.byNumber.count(a)) { atom = a; break; }
  if (!atom) return 0;
  t.next = atom + 1;
  t.byNumber[atom] = Atom{std::string(name), 1};
  t.byName[key] = atom;
  return atom;
}

MsgId findAtom(std::string_view name) {
  MsgId n = 0;
  if (integerAtom(name, n)) return n;
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.byName.find(folded(name));
  return it == t.byName.end() ? 0 : it->second;
}

std::string atomName(MsgId atom) {
  if (atom > 0 && atom < kFirstAtom) {
    std::string name(1, '#');  // built up in steps: GCC 12 warns falsely (-Wrestrict) on "#" + s
    name += std::to_string(atom);
    return name;
  }
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.byNumber.find(atom);
  return it == t.byNumber.end() ? std::string() : it->second.name;
}

bool deleteAtom(MsgId atom) {
  // Integer atoms have no count, so deleting one succeeds and changes nothing.
  if (atom > 0 && atom < kFirstAtom) return true;
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.byNumber.find(atom);
  if (it == t.byNumber.end()) return false;
  if (--it->second.uses == 0) {
    // The name's entry goes first, because its key is made from the atom that the next line
    // destroys.
    t.byName.erase(folded(it->second.name));
    t.byNumber.erase(it);
  }
  return true;
}

}  // namespace platform
