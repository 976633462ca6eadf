/*
 * Builds one BoxRequest for each of five kinds of box, passes it to the MessageBoxes it is given
 * and turns the button number into that kind's result. RecordedBoxes answers without a display:
 * show() stores the request and takes the oldest prepared answer. One mutex guards both lists, and
 * each recorded box wakes the threads in waitForCount.
 */
#include "shell/message_boxes.h"

namespace shell {
namespace {

int run(MessageBoxes& boxes, BoxKind kind, platform::WindowHandle owner, const std::string& title,
        const std::string& text, std::array<std::string, 3> buttons, std::uint32_t bitmap) {
  BoxRequest r;
  r.kind = kind;
  r.owner = owner;
  r.title = title;
  r.text = text;
  r.buttons = std::move(buttons);
  r.bitmap = bitmap;
  return boxes.show(r);
}

}  // namespace

// The single OK is the middle button, number 2, which is also Escape's number, so the answer is 2
// whatever show() returns.
int ErrBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text) {
  run(boxes, BoxKind::Error, owner, title, text, {"", "OK", ""}, kBitmapStop);
  return 2;
}

int InfoBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text) {
  run(boxes, BoxKind::Info, owner, title, text, {"", "OK", ""}, kBitmapInfo);
  return 2;
}

int YesNoBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text) {
  // Buttons 1 and 2 become kYes (1 + 5 = 6) and kNo (2 + 5 = 7); Escape counts as button 2 and so
  // means No.
  return run(boxes, BoxKind::YesNo, owner, title, text, {"Yes", "No", ""}, kBitmapQuestion) + 5;
}

int OkCancelBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title, const std::string& text) {
  return run(boxes, BoxKind::OkCancel, owner, title, text, {"OK", "Cancel", ""}, kBitmapQuestion);
}

int ThreeButtonBox(MessageBoxes& boxes, platform::WindowHandle owner, const std::string& title,
                   const std::string& text, const std::string& left, const std::string& middle,
                   const std::string& right, std::uint32_t bitmap) {
  return run(boxes, BoxKind::ThreeButton, owner, title, text, {left, middle, right}, bitmap);
}

int RecordedBoxes::show(const BoxRequest& box) {
  std::lock_guard lock(mutex_);
  shown_.push_back(box);
  int answer = 2;  // Escape
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  changed_.notify_all();
  return answer;
}

void RecordedBoxes::pushAnswer(int button) {
  std::lock_guard lock(mutex_);
  answers_.push_back(button);
}

std::vector<BoxRequest> RecordedBoxes::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::size_t RecordedBoxes::count() const {
  std::lock_guard lock(mutex_);
  return shown_.size();
}

bool RecordedBoxes::waitForCount(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The count is tested before the first wait, so boxes recorded before this call count too.
  return changed_.wait_for(lock, timeout, [&] { return shown_.size() >= n; });
}

}  // namespace shell
