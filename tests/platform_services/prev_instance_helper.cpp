// Registers the class named by argv[1], says "ready" (or "taken"), then echoes every line
// other copies send as "got <line>" until its standard input closes.
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "platform/services/prev_instance.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::error_code ec;
  auto reg = platform::InstanceRegistration::acquire(argv[1], ec);
  if (!reg) {
    std::printf("%s\n", ec ? ec.message().c_str() : "taken");
    std::fflush(stdout);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    pollfd fds[2] = {{0, POLLIN, 0}, {reg->socketDescriptor(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return 3;
    if (fds[1].revents & POLLIN)
      for (const auto& line : reg->takeMessages()) std::printf("got %s\n", line.c_str());
    std::fflush(stdout);
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char c;
      if (::read(0, &c, 1) <= 0) return 0;
    }
  }
}
