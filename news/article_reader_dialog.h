// The article reader (template 9204): the queued articles of the topic list one at a time,
// to print or delete.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace news {

struct ForumState;

inline constexpr std::uint16_t kReaderDialogId = 9204;
inline constexpr std::uint16_t kReaderList = 401;
inline constexpr std::uint16_t kReaderPrevious = 402;
inline constexpr std::uint16_t kReaderNext = 403;
inline constexpr std::uint16_t kReaderDone = 404;
inline constexpr std::uint16_t kReaderFixed = 405;
inline constexpr std::uint16_t kReaderProportional = 406;
inline constexpr std::uint16_t kReaderPrint = 407;
inline constexpr std::uint16_t kReaderDelete = 408;
inline constexpr const char* kDeletedSender = "***DELETED";

// The shown lines of the article at `offset`: `count` stored lines, one longer than 199
// characters shown as its first 199 and then the rest.
std::vector<std::string> articleLines(std::FILE* area, std::uint32_t offset, std::uint32_t count);

platform::DialogTemplate readerDialogTemplate();
platform::MResult ArticleReaderProc(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
// Modal to the topic list; data: its state, whose queue and position it works on.
platform::MResult runArticleReader(platform::WindowHandle owner, ForumState& state);

}  // namespace news
