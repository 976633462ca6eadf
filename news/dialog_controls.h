// One control of a news dialog's template, in the order the templates list their fields.
#pragma once
#include <cstdint>

#include "platform/dialog.h"

namespace news {

inline platform::ControlTemplate control(std::uint16_t id, platform::ControlKind kind, const char* text,
                                         platform::Rect rc, std::uint32_t style = platform::ws::Visible,
                                         const char* font = "") {
  platform::ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.rect = rc;
  c.style = style;
  c.font = font;
  return c;
}

}  // namespace news
