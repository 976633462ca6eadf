// The print queues the program can print on: the CUPS destinations, in the order CUPS
// lists them, then the built-in "PDF" queue that writes each job to a PDF file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::print {

inline constexpr char kPdfQueueName[] = "PDF";
inline constexpr char kPdfDriverName[] = "PDF file";

struct QueueInfo {
  std::string name;
  std::string driverName;  // the printer's make and model ("driver.device" form not used)
  std::string printers;    // comma-separated printer names
  std::vector<std::uint8_t> driverData;  // job properties (job_properties.h)
  bool isDefault = false;  // the application default queue
};

// The CUPS default destination is the default queue; with none, the PDF queue is.
// Without a CUPS server the list holds only the PDF queue.
std::vector<QueueInfo> enumQueues();

// The folder PDF jobs go to when the profile names none: the user's documents folder
// (XDG_DOCUMENTS_DIR of user-dirs.dirs, as `xdg-user-dir DOCUMENTS` reads it), else
// $HOME/Documents.
std::filesystem::path defaultDocumentsDirectory();

}  // namespace platform::print
