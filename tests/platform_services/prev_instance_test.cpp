/*
 * Exercises finding, registering and messaging a running copy of a program across real process
 * boundaries. OtherCopy starts the helper, whose printed lines tell the test when a step is
 * complete, while the test process itself plays the later copy. Both sides must agree on the
 * runtime folder and display, which the fixture sets in the environment before a helper is spawned
 * and the helper inherits.
 */
#include "platform/services/prev_instance.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "temp_dir.h"

// Handed to posix_spawn so the helper gets the XDG_RUNTIME_DIR and DISPLAY values in force at that
// moment.
extern char** environ;

namespace platform {
namespace {

// The helper program as a second process, talking through its standard input and output.
class OtherCopy {
 public:
  // The child must not keep its copies of the parent's pipe ends: holding the write end of its own
  // input, it would never see that input close, and end() would wait forever.
  explicit OtherCopy(const std::string& className) {
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string prog = ORV_PREV_INSTANCE_HELPER;
    char* argv[] = {prog.data(), const_cast<char*>(className.c_str()), nullptr};
    EXPECT_EQ(::posix_spawn(&pid_, prog.c_str(), &fa, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = ::fdopen(out[0], "r");
  }
  // Kills a helper that is still running, so a failed assertion cannot leave a process behind;
  // pid_ is -1 once it has been reaped.
  ~OtherCopy() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (fromChild_) std::fclose(fromChild_);
    if (toChild_ >= 0) ::close(toChild_);
  }
  // Blocks until the helper prints a line or closes its output, so it also serves as the
  // synchronisation point.
  std::string line() {
    char buf[256] = {};
    if (!std::fgets(buf, sizeof buf, fromChild_)) return "<eof>";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int end() {  // closes its input: the helper leaves normally
    ::close(toChild_);
    toChild_ = -1;
    return wait();
  }
  // SIGKILL gives the helper no chance to clean up. Waiting here ensures the process is gone
  // before the test looks for it.
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }
  pid_t pid() const { return pid_; }

 private:
  // Gives the exit code, or -1 when a signal ended the process. Clearing pid_ keeps the destructor
  // from signalling a number the system may have reused.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid_ = -1;
  int toChild_ = -1;
  FILE* fromChild_ = nullptr;
};

class PrevInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::setenv("DISPLAY", ":77", 1);
    ::unsetenv("WAYLAND_DISPLAY");
  }
  testing::TempDir runtime;
};

// Unsafe characters are percent-escaped, so "/" becomes %2F and ":" becomes %3A. The two long
// names differ only in their 300th character, so plain cutting to the 80-character limit would
// make them collide.
TEST(InstanceKey, EscapedCaseKeptAndBounded) {
  EXPECT_EQ(instanceKey("ORV/2", ":0"), "ORV%2F2@%3A0");
  EXPECT_NE(instanceKey("ORV/2", ":0"), instanceKey("orv/2", ":0"));
  EXPECT_EQ(instanceKey("../../etc", "x").find('/'), std::string::npos);
  const std::string longA(300, 'a'), longB = std::string(299, 'a') + "b";
  EXPECT_LE(instanceKey(longA, ":0").size(), 80u);
  EXPECT_NE(instanceKey(longA, ":0"), instanceKey(longB, ":0"));
}

TEST_F(PrevInstance, ASecondProcessFindsTheFirst) {
  EXPECT_FALSE(findPrevInstance("ORV/2"));
  OtherCopy first("ORV/2");
  ASSERT_EQ(first.line(), "ready");

  const auto found = findPrevInstance("ORV/2");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pid, first.pid());
  EXPECT_EQ(platform::PrevInstance("ORV/2")->pid, first.pid());
  EXPECT_FALSE(findPrevInstance("orv/2")) << "letter case matters";
  EXPECT_FALSE(findPrevInstance("ORV/22"));

  std::error_code ec;
  // An empty result with no error means the name is taken; a real failure would set ec.
  EXPECT_FALSE(InstanceRegistration::acquire("ORV/2", ec)) << "only one copy registers";
  EXPECT_FALSE(ec);
  OtherCopy second("ORV/2");
  EXPECT_EQ(second.line(), "taken");

  EXPECT_TRUE(sendToPrevInstance("ORV/2", "activate"));
  EXPECT_EQ(first.line(), "got activate");

  // Another display is another session.
  ::setenv("DISPLAY", ":78", 1);
  EXPECT_FALSE(findPrevInstance("ORV/2"));
  ::setenv("DISPLAY", ":77", 1);

  EXPECT_EQ(first.end(), 0);
  EXPECT_FALSE(findPrevInstance("ORV/2"));
  auto mine = InstanceRegistration::acquire("ORV/2", ec);
  EXPECT_TRUE(mine) << ec.message();
}

TEST_F(PrevInstance, ACopyThatCrashedLeavesNoInstanceBehind) {
  OtherCopy crashed("ORV/2");
  ASSERT_EQ(crashed.line(), "ready");
  crashed.kill();
  EXPECT_FALSE(findPrevInstance("ORV/2"));
  EXPECT_FALSE(sendToPrevInstance("ORV/2", "activate"));
  std::error_code ec;
  auto mine = InstanceRegistration::acquire("ORV/2", ec);
  ASSERT_TRUE(mine) << ec.message();
  ASSERT_TRUE(findPrevInstance("ORV/2"));
  // The search does not leave out the caller: a process that has registered finds itself.
  EXPECT_EQ(findPrevInstance("ORV/2")->pid, ::getpid());
}

TEST_F(PrevInstance, TheRuntimeFolderMustBeOurOwn) {
  std::error_code ec;
  const auto dir = instanceDirectory(ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(dir, runtime.path() / "orvello");
  ::chmod(dir.c_str(), 0777);
  instanceDirectory(ec);
  EXPECT_EQ(ec, std::errc::permission_denied) << "a folder others may write is refused";
  EXPECT_FALSE(findPrevInstance("ORV/2"));
  ::chmod(dir.c_str(), 0700);
}

}  // namespace
}  // namespace platform
