/*
 * Turns typed text into a full path and moves it under the chosen root when its file system cannot
 * be used. normaliseTarget first builds a path with single slashes, then lets deepestRoot find the
 * closest usable root and the closest other mount; the deeper one decides. The comparisons work on
 * text alone and do not touch the disk.
 */
#include "install/target_path.h"

namespace install {

namespace {

std::string collapseSlashes(std::string_view p) {
  std::string out;
  for (char c : p)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The character after the root must be "/", so "/mnt/data2" is not under "/mnt/data". The root "/"
// ends in its own slash and needs its own test.
bool isUnder(std::string_view path, std::string_view root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, root.size()) == root && (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

std::string joinPath(std::string_view dir, std::string_view rest) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  out += rest;
  return collapseSlashes(out);
}

std::string deepestRoot(std::string_view path, const std::vector<std::string>& roots) {
  std::string best;
  bool found = false;
  for (const std::string& r : roots) {
    // Roots are cleaned first, as a trailing "/" would spoil both the match and the length
    // comparison.
    std::string root = collapseSlashes(r);
    if (isUnder(path, root) && (!found || root.size() > best.size())) {
      best = root;
      found = true;
    }
  }
  return best;
}

int depthBelow(std::string_view path, std::string_view root) {
  if (!isUnder(path, root) || path.size() == root.size()) return -1;
  // For "/mnt/a/b/c" and root "/mnt/a", below is "b/c", whose one slash gives 1. The root itself
  // gives -1.
  std::string_view below = path.substr(root == "/" ? 1 : root.size() + 1);
  int depth = 0;
  for (char c : below)
    if (c == '/') ++depth;
  return depth;
}

std::string normaliseTarget(std::string_view typed, const TargetRules& rules) {
  const std::string_view blanks = " \t";
  std::size_t b = typed.find_first_not_of(blanks);
  typed = b == std::string_view::npos ? std::string_view{} : typed.substr(b, typed.find_last_not_of(blanks) - b + 1);

  std::string path;
  // Only "~" alone or before "/" means home; "~x" is taken as a relative name.
  if (typed == "~" || typed.substr(0, 2) == "~/") path = joinPath(rules.home, typed.substr(1));
  else if (!typed.empty() && typed[0] == '/') path = collapseSlashes(typed);
  else path = joinPath(rules.chosenRoot, typed);

  std::string usable = deepestRoot(path, rules.usableRoots);
  std::string other = deepestRoot(path, rules.otherMounts);
  // With usable "/" and other mount "/media/cd", the path "/media/cd/x" has lengths 1 and 9, so it
  // is not usable. Equal lengths favour the usable root.
  bool onUsable = !usable.empty() && (other.empty() || usable.size() >= other.size());
  if (!onUsable) {
    std::string_view rest = path;
    // "/media/cd/x" leaves "/x", which joinPath puts under the chosen root; with no mount found
    // the whole path goes there.
    if (!other.empty()) rest.remove_prefix(other == "/" ? 1 : other.size());
    path = joinPath(rules.chosenRoot, rest);
  }
  return path;
}

}  // namespace install
