// The target folder as the user typed it, made into a full path on a usable file system.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace install {

struct TargetRules {
  std::string chosenRoot;                // folder of the chosen file system (its button)
  std::vector<std::string> usableRoots;  // folders of every drive button
  std::vector<std::string> otherMounts;  // mount points of file systems that cannot take it
  std::string home;                      // what a leading "~" stands for
};

// Blanks at either end dropped; "~" is the home folder; a relative text goes under the
// chosen root; doubled and trailing "/" removed; a path on a file system that cannot take
// the installation keeps its part below that mount, under the chosen root instead.
std::string normaliseTarget(std::string_view typed, const TargetRules& rules);

// "a" + "b" with one "/" between; a root of "/" gives "/b".
std::string joinPath(std::string_view dir, std::string_view rest);
// The longest of `roots` that is `path` or a folder above it; empty when none is.
std::string deepestRoot(std::string_view path, const std::vector<std::string>& roots);
// Folders below `root` to `path`, less one: a folder right under the root is 0.
int depthBelow(std::string_view path, std::string_view root);

}  // namespace install
