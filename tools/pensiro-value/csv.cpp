/*
 * Reads comma-separated records from a descriptor one character at a time and writes records back
 * as text. The reader keeps its place in the stream and the line count between calls. A call that
 * returns nothing means the end if the error text is empty and a fault otherwise, after which the
 * caller must stop.
 */
#include "csv.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pensiro_value {

CsvReader::CsvReader(int fd) : file_(::fdopen(fd, "r")) {
  if (file_ == nullptr) ::close(fd);
}

CsvReader::~CsvReader() {
  if (file_ != nullptr) std::fclose(file_);
}

std::optional<std::vector<std::string>> CsvReader::next(std::string *error) {
  error->clear();
  if (file_ == nullptr) {
    *error = "cannot read the file";
    return std::nullopt;
  }
  recordLine_ = lineNo_;
  std::vector<std::string> fields;
  std::string field;
  std::size_t bytes = 0;
  bool quoted = false, any = false;
  int ch;
  while ((ch = getc_unlocked(file_)) != EOF) {
    any = true;
    if (ch == '\n') ++lineNo_;
    if (ch == '\0') {
      *error = "a NUL byte in a field";
      return std::nullopt;
    }
    if (++bytes > kMaxCsvRecord) {
      *error = "a row longer than " + std::to_string(kMaxCsvRecord) + " bytes";
      return std::nullopt;
    }
    if (quoted) {
      if (ch == '"') {
        // One character of lookahead tells a doubled quote from a closing one: "a""b" reads as
        // a"b.
        const int after = getc_unlocked(file_);
        if (after == '"') {
          field += '"';
        } else {
          quoted = false;
          if (after != EOF) ungetc(after, file_);
        }
      } else {
        field += static_cast<char>(ch);
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (ch == '\n') {
      break;
    } else if (ch != '\r') {
      // Carriage returns are dropped only outside quotes, so CRLF files read like LF files.
      field += static_cast<char>(ch);
    }
    if (field.size() > kMaxCsvField) {
      *error = "a field longer than " + std::to_string(kMaxCsvField) + " bytes";
      return std::nullopt;
    }
  }
  if (std::ferror(file_)) {
    *error = std::strerror(errno);
    return std::nullopt;
  }
  if (quoted) {
    *error = "unterminated quoted field";
    return std::nullopt;
  }
  // Tells the end of the file from a last record without a line end, which still counts.
  if (!any) return std::nullopt;
  fields.push_back(std::move(field));
  return fields;
}

std::string csvRecord(const std::vector<std::string> &fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    const std::string &f = fields[i];
    if (f.find_first_of(",\"\n\r") == std::string::npos) {
      out += f;
      continue;
    }
    out += '"';
    for (char ch : f) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    out += '"';
  }
  return out;
}

}  // namespace pensiro_value
