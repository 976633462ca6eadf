/*
 * Resolves the path, replaces that file's contents and turns a negative result into false.
 */
#include "file_output.h"

#include "datafile/file_replace.h"

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
  return datafile::replaceFileContents(datafile::resolveTarget(path), bytes, {}, error) >= 0;
}
