// The forum selection ("Read E-Mail Messages", template 9200) and the forum command's loop:
// selection, topic list, and back to the selection after "Forums".
#pragma once
#include "news/forum_list.h"
#include "platform/dialog.h"
#include "shell/app_context.h"

namespace news {

inline constexpr std::uint16_t kForumDialogId = 9200;
inline constexpr std::uint16_t kForumText = 201;
inline constexpr std::uint16_t kForumListBox = 202;
inline constexpr std::uint16_t kForumHelp = 998;

platform::DialogTemplate forumDialogTemplate();
// Data: the FORUMLIST. OK stores the chosen index in it.
platform::MResult ForumSelectProc(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);
// The forum command: the folder's forums and the "E-MAIL" pairs, then the selection loop.
void forumCommand(shell::AppContext& ctx, platform::WindowHandle owner);

}  // namespace news
