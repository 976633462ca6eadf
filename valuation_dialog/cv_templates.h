// The commuted value dialog's eight templates: one per mode, wide (screens 701 pixels and
// more) and narrow. All hold the same controls with the same ids, laid out in rows as the
// case reads: who is valued, the assumptions, the payments, the guarantee and benefits,
// then the value.
#pragma once
#include <cstdint>

#include "platform/dialog.h"

namespace orv::cvdialog {

// Template ids: mode 999 9202/9210, mode 0 9213/9214, mode 1 9211/9212, mode 2 9215/9216.
std::uint16_t cvTemplateId(std::uint16_t mode, bool wide);
// The template of an id above (an unknown id gives the general wide one).
platform::DialogTemplate cvTemplate(std::uint16_t templateId);
// The mode a template belongs to and whether it is a wide one.
std::uint16_t cvTemplateMode(std::uint16_t templateId);
bool cvTemplateWide(std::uint16_t templateId);

// The dialog's title by mode.
const char* cvTitle(std::uint16_t mode);

}  // namespace orv::cvdialog
