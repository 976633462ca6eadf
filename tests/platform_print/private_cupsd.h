// A CUPS server of the test's own: its own configuration under a temporary folder, a
// loopback port, one queue "orvtest" (margins of a quarter inch left and right, half an
// inch top and bottom) whose PPD runs a pass-through filter and whose file:
// device receives the bytes of each job. Stopped (SIGTERM, waited for) by the destructor.
#pragma once
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Skips the test where no private server can run, except under CI, where it fails.
#define ORVTEST_NEED_PRIVATE_CUPSD()                                                          \
  do {                                                                                        \
    if (!orvtest::PrivateCupsd::possible()) {                                                 \
      if (orvtest::PrivateCupsd::required()) FAIL() << "CI: a private CUPS server needs root"; \
      GTEST_SKIP() << "a private CUPS server needs root";                                     \
    }                                                                                         \
  } while (0)

namespace orvtest {

class PrivateCupsd {
 public:
  PrivateCupsd() {
    char tmpl[] = "/tmp/orv-cupsd.XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir_ = tmpl;
    // The filter runs as lp: the folder must be enterable by it.
    chmod(dir_.c_str(), 0755);
    for (const char* d : {"spool", "cache", "state", "log", "ppd"}) std::filesystem::create_directory(dir_ / d);
    for (const char* d : {"tmp", "out"}) {
      std::filesystem::create_directory(dir_ / d);
      chmod((dir_ / d).c_str(), 01777);
    }
    port_ = freePort();
    write("cups-files.conf", "ServerRoot " + s("") + "\nRequestRoot " + s("spool") + "\nTempDir " + s("tmp") +
                                 "\nCacheDir " + s("cache") + "\nStateDir " + s("state") + "\nErrorLog " +
                                 s("log/error_log") + "\nAccessLog " + s("log/access_log") + "\nPageLog " +
                                 s("log/page_log") + "\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n");
    write("cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                            "\nBrowsing No\nWebInterface No\nPreserveJobHistory Yes\nLogLevel warn\n"
                            "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                            "<Policy default>\n  JobPrivateValues none\n  SubscriptionPrivateAccess all\n"
                            "  SubscriptionPrivateValues none\n  <Limit All>\n    Order allow,deny\n"
                            "    Allow 127.0.0.1\n  </Limit>\n</Policy>\n");
    write("passthru", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
    chmod((dir_ / "passthru").c_str(), 0755);
    write("ppd/orvtest.ppd",
          "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
          "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ORVTEST.PPD\"\n*Manufacturer: \"Orvello\"\n"
          "*Product: \"(Test Printer)\"\n*ModelName: \"Orvello Test Printer\"\n*ShortNickName: \"Orvello Test Printer\"\n"
          "*NickName: \"Orvello Test Printer\"\n*PSVersion: \"(3010.000) 0\"\n"
          "*cupsFilter2: \"application/pdf application/pdf 0 " + s("passthru") + "\"\n"
          "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"\"\n"
          "*PageSize Letter/Letter: \"\"\n*CloseUI: *PageSize\n*DefaultImageableArea: A4\n"
          "*ImageableArea A4/A4: \"18 36 577 806\"\n*ImageableArea Letter/Letter: \"18 36 594 756\"\n"
          "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/Letter: \"612 792\"\n");
    pid_ = fork();
    if (pid_ == 0) {
      execlp("cupsd", "cupsd", "-f", "-c", s("cupsd.conf").c_str(), "-s", s("cups-files.conf").c_str(), nullptr);
      _exit(127);
    }
    for (int i = 0; i < 250 && !run("lpstat -h " + server() + " -r | grep -q 'is running'"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ready_ = run("lpadmin -h " + server() + " -p orvtest -E -v file://" + s("out/orvtest.prn") + " -P " +
                 s("ppd/orvtest.ppd") + " 2>/dev/null") &&
             run("lpadmin -h " + server() + " -d orvtest");
  }
  ~PrivateCupsd() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  bool ready() const { return ready_; }
  // cupsd drops to user lp for its filters, which only root can do.
  static bool possible() { return geteuid() == 0; }
  // CI runs as root: there a test that cannot start its server has failed, never skipped.
  static bool required() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
  }
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  std::filesystem::path output() const { return dir_ / "out/orvtest.prn"; }
  std::string errorLog() const { return read(dir_ / "log/error_log"); }

  // Waits until `size` bytes have arrived in the queue's file (at most a few seconds).
  std::string waitForOutput(std::size_t size) const {
    std::string got;
    for (int i = 0; i < 400; ++i) {
      got = read(output());
      if (got.size() >= size && run("lpstat -h " + server() + " -W not-completed -o orvtest | grep -q . ; test $? -ne 0"))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
  }

  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string s(const char* rel) const { return (dir_ / rel).string(); }
  void write(const char* rel, const std::string& text) const { std::ofstream(dir_ / rel) << text; }
  static bool run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }
  static int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 16331;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port = ntohs(a.sin_port);
    close(fd);
    return port;
  }

  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace orvtest
