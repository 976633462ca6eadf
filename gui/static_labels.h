// Static text and image controls as QLabels: plain text (never rich text), wrapped text that
// shows only the whole lines that fit, and images showing the control's bitmap.
#pragma once
#include <QLabel>

#include "platform/control.h"

namespace gui {

QLabel* makeStaticLabel(platform::WindowHandle control, platform::ControlKind kind, QWidget* parent);
// Shows what the control holds now: its text, or an image control's bitmap (on any thread's
// control; an image is asked of the control's own thread).
void syncStaticLabel(platform::WindowHandle control, QLabel* label);

}  // namespace gui
