// The program's message boxes as a seam: the main program supplies where boxes go. With a
// display the view shows them; headless, RecordedBoxes keeps every box shown and answers
// from answers set in advance, so a run without a display still asks and is answered.
#pragma once
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message.h"

namespace shell {

enum class BoxKind { Error, Info, YesNo, OkCancel, ThreeButton };

// Images at the left of a box.
inline constexpr std::uint32_t kBitmapBlank = 1700;
inline constexpr std::uint32_t kBitmapWarning = 1701;
inline constexpr std::uint32_t kBitmapStop = 1702;
inline constexpr std::uint32_t kBitmapInfo = 1703;
inline constexpr std::uint32_t kBitmapQuestion = 1704;

struct BoxRequest {
  BoxKind kind = BoxKind::Error;
  platform::WindowHandle owner = 0;
  std::string title;
  std::string text;
  std::array<std::string, 3> buttons;  // left, middle, right; empty: hidden
  std::uint32_t bitmap = kBitmapStop;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box modally to its owner and answers the button pressed (1, 2 or 3;
  // Escape gives 2).
  virtual int show(const BoxRequest& box) = 0;
};

// The five boxes, with their results: ErrBox and InfoBox 2; YesNoBox 6 Yes, 7 No;
// OkCancelBox 1 OK, 2 Cancel; ThreeButtonBox the button.
int ErrBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text);
int InfoBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text);
int YesNoBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text);
int OkCancelBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text);
int ThreeButtonBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title,
                   const std::string& text, const std::string& left, const std::string& middle,
                   const std::string& right, std::uint32_t bitmap);

inline constexpr int kYes = 6;
inline constexpr int kNo = 7;

// Headless boxes: every box is kept in order (from any thread); each is answered with the
// next answer set in advance (a button number), or with Escape (2) when none is left.
class RecordedBoxes final : public MessageBoxes {
 public:
  int show(const BoxRequest& box) override;

  void pushAnswer(int button);  // for YesNoBox: 1 Yes, 2 No
  std::vector<BoxRequest> shown() const;
  std::size_t count() const;
  // Waits until at least n boxes have been shown; false when the wait ran out.
  bool waitForCount(std::size_t n, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<BoxRequest> shown_;
  std::deque<int> answers_;
};

}  // namespace shell
