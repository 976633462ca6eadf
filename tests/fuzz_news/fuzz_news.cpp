// Any bytes as a message file of each form, a connect log, a newsrc file and header lines:
// the import never crashes, its index decodes, and every record points inside the area.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "news/article_index.h"
#include "news/connect_log.h"
#include "news/header_files.h"
#include "news/newsrc.h"
#include "news/soup_import.h"

namespace fs = std::filesystem;

namespace {

// Traps in every build, unlike assert, so that the fuzzer records the input as a crash.
void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Made on the first call and reused for each later input of the process; mkdtemp gives each
// process its own directory.
const fs::path& scratch() {
  static const fs::path dir = [] {
    char tmpl[] = "/tmp/fuzz_news_XXXXXX";
    return fs::path(::mkdtemp(tmpl));
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char forms[] = {'u', 'b', 'm'};
  // The first byte only picks the form: 4 % 3 is 1, so 'b'. The rest is the content.
  const char form = forms[data[0] % 3];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const fs::path area = scratch() / "area", index = scratch() / "index";
  std::error_code ec;
  // Removes the previous input's files, so that what is read below was written by this import.
  fs::remove(area, ec);
  fs::remove(index, ec);
  std::istringstream messages(bytes);
  news::AreaImport result;
  // A true result stands for an error, hence the negation: arbitrary bytes must still import.
  require(!news::importArea(messages, form, area, index, result));
  news::AreaIndex idx;
  require(!news::readIndexFile(index, idx));
  require(idx.records.size() == result.articles);
  const std::uintmax_t areaSize = fs::file_size(area, ec);
  for (const news::ARTICLEINDEX& r : idx.records) {
    require(r.ulOffset <= areaSize);
    // The + 1 admits a record without lines: first 5 and last 4 pass, last 3 does not.
    require(r.ulLastLine + 1 >= r.ulFirstLine);
  }
  std::istringstream log(bytes);
  news::analyseConnectLog(log);
  const news::Newsrc n = news::parseNewsrc(bytes);
  require(news::parseNewsrc(news::formatNewsrc(n)).lines.size() == n.lines.size() || bytes.find('\r') != std::string::npos);
  news::parseHeaderLine(bytes.substr(0, 999));
  return 0;
}
