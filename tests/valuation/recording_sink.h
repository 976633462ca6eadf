// Keeps every reply the engine makes, in order, as a dialog would receive them.
#pragma once
#include <string>
#include <vector>

#include "reply_sink.h"

namespace orv::valuation::testing {

struct Reply {
  enum Kind { Error, Update, Fixup, Text, Select, Beep } kind;
  ControlId id = 0;
  std::string text;         // error: "TITLE|MESSAGE"; update/direct write: the text
  CvUpdateValue value;      // update: the parameter as sent
  std::uint32_t number = 0; // select: item; beep: hertz
};

class RecordingSink final : public ReplySink {
 public:
  void error(ControlId id, const char *reply) override {
    const std::string title = reply;
    // The engine passes two texts in one buffer, with the message starting right after the title's
    // terminator. For "INVALID AMOUNT", 14 characters, it starts at offset 15.
    const std::string message = reply + title.size() + 1;
    replies.push_back({Reply::Error, id, title + "|" + message, {}, 0});
  }
  void update(ControlId id, CvUpdateValue v) override {
    Reply r{Reply::Update, id, "", v, 0};
    // Copies the text at once, since the variant keeps just the pointer as sent and its buffer may
    // be rewritten by a later reply. Number updates leave the text empty.
    if (auto t = std::get_if<const char *>(&v)) r.text = *t;
    replies.push_back(r);
  }
  void fixup() override { replies.push_back({Reply::Fixup, 0, "", {}, 0}); }
  void setControlText(ControlId id, const char *t) override { replies.push_back({Reply::Text, id, t, {}, 0}); }
  void selectItem(ControlId id, std::uint16_t i) override { replies.push_back({Reply::Select, id, "", {}, i}); }
  void beep(unsigned hz, unsigned) override { replies.push_back({Reply::Beep, 0, "", {}, hz}); }

  // Returns copies in order of arrival, so the result outlives a clear of the recorded replies.
  std::vector<Reply> of(Reply::Kind k) const {
    std::vector<Reply> out;
    for (const Reply &r : replies)
      if (r.kind == k) out.push_back(r);
    return out;
  }
  // Points into the vector, so use it before another reply is recorded or the list is cleared.
  // Null means the control got no update.
  const Reply *lastUpdate(ControlId id) const {
    for (auto it = replies.rbegin(); it != replies.rend(); ++it)
      if (it->kind == Reply::Update && it->id == id) return &*it;
    return nullptr;
  }
  std::vector<Reply> replies;
};

}  // namespace orv::valuation::testing
