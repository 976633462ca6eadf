// A listing drawn straight into a PDF document, without a queue: the page is the paper less
// the PDF queue's margins, so the pages are the ones the PDF queue would write.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/print/job_properties.h"
#include "platform/print/presentation_space.h"
#include "platform/services/clock.h"

namespace platform::print {

// The paper named "A4", "Letter" or "Legal" (any case); nullopt for any other name.
std::optional<Paper> paperByName(const std::string& name);

// Draws the listing and returns the PDF bytes, or nullopt with a reason.
std::optional<std::string> drawPdfDocument(Paper paper, bool landscape, const std::string& title,
                                           std::optional<DateTime> created,
                                           const std::function<void(PresentationSpace&)>& draw, std::string* error);

// Writes the bytes to `path` through a temporary file beside it, so that a failure leaves
// no half-written document; false with a reason.
bool writeDocumentFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace platform::print
