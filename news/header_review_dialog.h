// The newsgroup header review (template 9209): every group's new article subjects from the
// "titles" folder, to search, delete and request. Opening it advances the newsrc numbers.
#pragma once
#include "platform/dialog.h"
#include "shell/app_context.h"

namespace news {

inline constexpr std::uint16_t kReviewDialogId = 9209;
inline constexpr std::uint16_t kReviewText = 206;
inline constexpr std::uint16_t kReviewSeparator = 203;
inline constexpr std::uint16_t kReviewList = 207;
inline constexpr std::uint16_t kReviewRequest = 4;
inline constexpr std::uint16_t kReviewDelete = 3;
inline constexpr std::uint16_t kReviewSearch = 735;
inline constexpr std::uint16_t kReviewHelp = 998;
inline constexpr std::uint16_t kSearchHelpPanel = 842;

platform::DialogTemplate reviewDialogTemplate();
// Modal to the main window; 1 (OK) or 2 (Cancel).
platform::MResult runHeaderReview(shell::AppContext& ctx);
// The dialog procedure, for loading the dialog without its modal loop (data: the context).
platform::MResult HeaderReviewProc(platform::WindowHandle, platform::MsgId, platform::MParam, platform::MParam);

}  // namespace news
