// Opening a file the tool reads: only a regular file is read. A FIFO, a device or a
// directory is refused at once; the open never waits for a writer to appear.
#pragma once
#include <string>

namespace pensiro_value {

// A read-only descriptor (close-on-exec, blocking reads) or -1 with the reason in *error.
int openRegularFile(const std::string &path, std::string *error);

}  // namespace pensiro_value
