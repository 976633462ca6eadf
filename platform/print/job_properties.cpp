// Layout, little-endian: u32 size, u32 'ORVJ', u16 kind, u16 paper, u16 landscape,
// u16 copies, u32 options length, the options bytes.
#include "platform/print/job_properties.h"

#include <algorithm>
#include <cctype>

namespace platform::print {

namespace {

// Converts job properties to and from a self-describing byte record, and maps paper sizes to
// names, IPP media names and page dimensions. Encoding writes a fixed header followed by the
// options text; decoding checks the header against the buffer length and value ranges before
// building a result. Both sides go through the same little-endian helpers, so the record doesn't
// depend on the machine's byte order.
constexpr std::uint32_t kSignature = 0x4A56524F;  // "ORVJ"
// Header bytes before the options: two u32, four u16 and one u32, 8 + 8 + 4 = 20.
constexpr std::size_t kFixed = 20;

// Low byte first: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
std::uint32_t get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32(const std::uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }

}  // namespace

const char* paperName(Paper p) {
  switch (p) {
    case Paper::Letter: return "Letter";
    case Paper::Legal: return "Legal";
    default: return "A4";
  }
}

const char* paperMedia(Paper p) {
  switch (p) {
    case Paper::Letter: return "na_letter_8.5x11in";
    case Paper::Legal: return "na_legal_8.5x14in";
    default: return "iso_a4_210x297mm";
  }
}

PageSize pageSizeOf(const JobProperties& p) {
  // Portrait sizes in twips, 1440 to the inch: Letter is 8.5 * 1440 = 12240 by 11 * 1440 = 15840.
  PageSize s = p.paper == Paper::A4 ? PageSize{11906, 16838}
               : p.paper == Paper::Letter ? PageSize{12240, 15840}
                                          : PageSize{12240, 20160};
  if (p.landscape) std::swap(s.cx, s.cy);
  return s;
}

std::optional<Paper> paperFromMedia(const std::string& media) {
  std::string m = media;
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
  // Matches either the bare name or the IPP prefix, so the dimensions after the prefix are not
  // checked.
  if (m == "a4" || m.rfind("iso_a4_", 0) == 0) return Paper::A4;
  if (m == "letter" || m.rfind("na_letter_", 0) == 0) return Paper::Letter;
  if (m == "legal" || m.rfind("na_legal_", 0) == 0) return Paper::Legal;
  return std::nullopt;
}

// Values are written unchecked; copies must be 1 to 99 for decodeJobProperties to accept the
// record again.
std::vector<std::uint8_t> encodeJobProperties(const JobProperties& p) {
  std::vector<std::uint8_t> b;
  const std::uint32_t size = static_cast<std::uint32_t>(kFixed + p.options.size());
  put32(b, size);
  put32(b, kSignature);
  put16(b, static_cast<std::uint32_t>(p.kind));
  put16(b, static_cast<std::uint32_t>(p.paper));
  put16(b, p.landscape ? 1 : 0);
  put16(b, p.copies);
  put32(b, static_cast<std::uint32_t>(p.options.size()));
  b.insert(b.end(), p.options.begin(), p.options.end());
  return b;
}

std::optional<JobProperties> decodeJobProperties(const std::uint8_t* d, std::size_t size) {
  // The length test comes first so that the header reads stay inside the buffer. The stored size
  // must equal the buffer length exactly, so trailing bytes are refused too.
  if (!d || size < kFixed || get32(d) != size || get32(d + 4) != kSignature) return std::nullopt;
  const std::uint32_t kind = get16(d + 8), paper = get16(d + 10), landscape = get16(d + 12),
                      copies = get16(d + 14), n = get32(d + 16);
  // Ranges are checked before the casts to the enums below. With options "a=b" the size is 23 and
  // n must be 3; size - kFixed can't wrap, as shorter buffers were already refused.
  if (kind > 1 || paper >= kPaperCount || landscape > 1 || copies < 1 || copies > kMaxCopies ||
      n != size - kFixed)
    return std::nullopt;
  JobProperties p;
  p.kind = static_cast<QueueKind>(kind);
  p.paper = static_cast<Paper>(paper);
  p.landscape = landscape == 1;
  p.copies = static_cast<std::uint16_t>(copies);
  p.options.assign(reinterpret_cast<const char*>(d + kFixed), n);
  return p;
}

}  // namespace platform::print
