// The Disk Manager (window id 1006): the packet import, the area rebuilds, the connect log
// totals and the reader's unread marks, one request at a time on its own thread.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "news/area_rebuild.h"
#include "news/connect_log.h"
#include "news/disk_messages.h"
#include "news/news_paths.h"
#include "news/soup_import.h"
#include "pensiro/main_window_messages.h"
#include "platform/control.h"
#include "platform/message_queue.h"
#include "shell/manager_thread.h"

namespace shell {

using namespace platform;

namespace {

// Lets the reader's dialog finish closing before its area is replaced.
constexpr auto kRebuildDelay = std::chrono::milliseconds(800);

// Nothing is kept between requests beyond what the managers share; each request brings its own
// data.
struct DiskManagerData {
  ManagerCommon common;
};

// Sent, so the caller's text is still there while the owner reads it; a posted pointer could
// outlive the string.
void status(const ManagerCommon& c, const std::string& text) {
  sendMessage(c.owner, UM_STATUS_TEXT, mpFromPtr(text.c_str()), 0);
}

// An empty path stands for no known log; callers test for it before touching the disk.
std::filesystem::path connectLogPath() { return news::connectLogFile().value_or(std::filesystem::path()); }

void importSoup(const ManagerCommon& c, WindowHandle requester) {
  if (const std::optional<std::filesystem::path> soup = news::soupFolder())
    news::importPackets(*soup, [&](const std::string& s) { status(c, s); });
  // The requester gets its command even when there was no packet folder to import, so it can go on
  // either way.
  if (requester) postMessage(requester, msg::Command, cmd::MessageAreas, cmdsrc::Other);
}

// Owns data from the first line, so every return frees it with its records. The delay holds up
// this manager's thread, not the one that posted the request.
void rebuild(const ManagerCommon& c, news::FORUMDATA* data) {
  std::unique_ptr<news::FORUMDATA> owned(data);
  if (!owned) return;
  std::this_thread::sleep_for(kRebuildDelay);
  status(c, std::string("Re-Building: ") + owned->szAreaPath);
  // rebuildArea takes a vector of its own, so the records are copied out of the array that
  // FORUMDATA deletes.
  std::vector<news::ARTICLEINDEX> records(owned->pRecords, owned->pRecords + owned->cRecords);
  // A true result means failure; success clears the status line.
  if (news::rebuildArea(owned->szAreaPath, std::move(records)))
    status(c, std::string("Could not rebuild: ") + owned->szAreaPath);
  else
    status(c, "");
}

// Answers the dialog with either one "missing" message or the months in log order.
void connectLog(WindowHandle dialog) {
  const std::filesystem::path path = connectLogPath();
  std::error_code ec;
  std::ifstream in;
  // The test for a regular file keeps a folder of that name from being opened. Binary mode leaves
  // the line ends as they are, which the analysis copes with.
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    postMessage(dialog, msg::User, UC_LOG_MISSING, 0);
    return;
  }
  const news::ConnectLog log = news::analyseConnectLog(in);
  // Sent one at a time, because each pointer leads into the local log, which is gone when this
  // function returns.
  for (const news::MonthSummary& m : log.months) sendMessage(dialog, msg::User, UC_MONTH_SUMMARY, mpFromPtr(&m));
  // Comes after the rows, so it can follow the months of a log whose last month had no connection.
  if (log.lastMonthEmpty) postMessage(dialog, msg::User, UC_LOG_EMPTY, 0);
}

void unmark(WindowHandle list, MParam item) {
  char text[256] = {};
  // The first parameter packs two numbers: the item in the low 16 bits and the buffer size above
  // them. Item 5 with 256 bytes is 0x01000005.
  sendMessage(list, msg::ListQueryItemText, (item & 0xFFFF) | (MParam(sizeof text) << 16), mpFromPtr(text));
  // An item without text stays as it is; writing a blank would cost it nothing but give it a text.
  if (!text[0]) return;
  text[0] = ' ';
  sendMessage(list, msg::ListSetItemText, item, mpFromPtr(text));
}

}  // namespace

MResult DiskManagerProc(WindowHandle window, MsgId msg, MParam mp1, MParam mp2) {
  if (msg == platform::msg::Create) {
    auto* r = createManagerRecord<DiskManagerData>(window, mp1, mp2);
    if (!r) return 1;
    // Tells the owner this window's handle, so that requests can be addressed to it.
    postUntilTaken(r->common.owner, UM_HANDLE, ID_DISK_MANAGER, window);
    std::error_code ec;
    const std::filesystem::path log = connectLogPath();
    // With no log to total, the main window is asked to take out the connect time command.
    if (log.empty() || !std::filesystem::exists(log, ec))
      postMessage(r->common.owner, msg::User, UC_REMOVE_MENU_ITEM, cmd::ConnectTime);
    return 0;
  }
  auto* r = windowPtr<DiskManagerData>(window, 0);
  // Messages that arrive while there is no record get the default handling, since the cases below
  // use it.
  if (!r) return defaultWindowProc(window, msg, mp1, mp2);
  switch (msg) {
    case msg::User:
      switch (lowWord(mp1)) {
        case UC_IMPORT_SOUP: importSoup(r->common, mp2); return 0;
        case UC_REBUILD_AREA: rebuild(r->common, mpToPtr<news::FORUMDATA>(mp2)); return 0;
        case UC_CONNECT_LOG: connectLog(mp2); return 0;
        default: return 0;
      }
    // Both parameters are taken by the list and the item, which leaves no room for a request code;
    // hence a message of its own.
    case UM_UNMARK_ITEM: unmark(mp1, mp2); return 0;
    case UM_SYNC:
      answerSync(r->common, window);
      return 0;
    case UM_CLOSE:
      finishClose(r->common, window, mp2);
      return 0;
    default:
      return defaultWindowProc(window, msg, mp1, mp2);
  }
}

}  // namespace shell
