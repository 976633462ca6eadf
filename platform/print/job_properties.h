// A queue's job properties (its driver data): paper, orientation, copies and the
// destination's own job options. Kept as bytes whose first 32-bit word is their size, so
// the Print Manager can copy them without knowing them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/page_sink.h"

namespace platform::print {

enum class QueueKind : std::uint16_t { Cups = 0, PdfFile = 1 };
enum class Paper : std::uint16_t { A4 = 0, Letter = 1, Legal = 2 };
inline constexpr int kPaperCount = 3;
inline constexpr int kMaxCopies = 99;

struct JobProperties {
  QueueKind kind = QueueKind::Cups;
  Paper paper = Paper::A4;
  bool landscape = false;
  std::uint16_t copies = 1;  // 1 to 99
  std::string options;       // the destination's job options, "name=value" lines

  bool operator==(const JobProperties&) const = default;
};

const char* paperName(Paper p);       // "A4", "Letter", "Legal"
const char* paperMedia(Paper p);      // the IPP media name
PageSize pageSizeOf(const JobProperties& p);  // twips, turned for landscape
// The paper of an IPP/PPD media name ("a4", "iso_a4_210x297mm", "Letter" ...).
std::optional<Paper> paperFromMedia(const std::string& media);

std::vector<std::uint8_t> encodeJobProperties(const JobProperties& p);
// Nullopt when the bytes are not a job properties record (wrong size, bad values).
std::optional<JobProperties> decodeJobProperties(const std::uint8_t* data, std::size_t size);

}  // namespace platform::print
