// The topic list of one forum (template 9203): select, sort, search, rename, delete and
// queue its articles for the reader. Its changes go back to disk through the Disk Manager.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "news/article_index.h"
#include "news/topic_order.h"
#include "platform/dialog.h"
#include "shell/app_context.h"

inline constexpr std::uint16_t UC_ARTICLE_DELETED = 0x1117;  // mp2 the article's offset

namespace news {

inline constexpr std::uint16_t kTopicDialogId = 9203;
inline constexpr std::uint16_t kTopicText = 301;
inline constexpr std::uint16_t kTopicList = 302;
inline constexpr std::uint16_t kTopicQuit = 1;
inline constexpr std::uint16_t kTopicRead = 4;
inline constexpr std::uint16_t kTopicDelete = 5;
inline constexpr std::uint16_t kTopicRename = 6;
inline constexpr std::uint16_t kTopicForums = 7;
inline constexpr std::uint16_t kTopicClose = 8;
inline constexpr std::uint16_t kTopicMarkAll = 310;
inline constexpr std::uint16_t kTopicSearch = 311;
inline constexpr std::uint16_t kTopicPrint = 312;
inline constexpr std::uint16_t kTopicTitleSort = 313;
inline constexpr std::uint16_t kTopicDateSort = 314;
inline constexpr std::uint16_t kTopicSenderSort = 315;
inline constexpr std::uint16_t kTopicFileSort = 316;
inline constexpr std::uint16_t kTopicThreadSort = 317;
inline constexpr std::uint16_t kForumHelpPanel = 601;
inline constexpr std::size_t kForumRoom = 30000;  // records and reading queue together

// What the topic list opens with.
struct TopicListData {
  shell::AppContext* ctx = nullptr;
  std::string forumPath;
};

// The topic list's state, also what the article reader works on.
struct ForumState {
  shell::AppContext* ctx = nullptr;
  std::string areaPath;
  std::FILE* area = nullptr;
  bool crs = false, ibm = false;
  bool proportional = true;
  bool emptied = false;
  bool changed = false;
  bool enterRead = false;  // read on the list's Enter, whose key comes next
  std::vector<ARTICLEINDEX> records;
  std::vector<ARTICLEINDEX> queue;  // copies of the queued articles
  std::size_t position = 0;         // 1-based, the reader's article
  std::size_t deleted = 0;
  std::uint32_t longest = 0;
  TopicOrder order = kFileSort;
  platform::WindowHandle list = 0, dialog = 0;
};

platform::DialogTemplate topicDialogTemplate();
platform::MResult TopicListProc(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
// 1 (Quit), 7 (Forums) or 8 (Close).
platform::MResult runTopicList(platform::WindowHandle owner, TopicListData& data);

}  // namespace news
