// A running program over a copy of the shipped data file (with tables of our own added by
// pensiro-dat before it starts), and a window on the test thread that stands in for the
// Print Manager and keeps every key list sent to it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "decrements/table_dialog_data.h"
#include "pensiro/print_messages.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/testing/user_input.h"
#include "platform/window.h"
#include "shell/shell_fixtures.h"
#include "shell/testing/headless_program.h"

namespace decrements::testing {

inline std::vector<std::vector<std::string>>& sentKeyLists() {
  static std::vector<std::vector<std::string>> lists;
  return lists;
}

inline platform::MResult RecorderProc(platform::WindowHandle w, platform::MsgId m, platform::MParam mp1,
                                      platform::MParam mp2) {
  if (m == platform::msg::User && platform::lowWord(mp1) == PRINT_DECREMENT_TABLES) {
    std::vector<std::string> keys;
    for (const char* k = platform::mpToPtr<const char>(mp2); k && *k; k += std::strlen(k) + 1) keys.emplace_back(k);
    sentKeyLists().push_back(keys);
    return 0;
  }
  return platform::defaultWindowProc(w, m, mp1, mp2);
}

class DecrementDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::testing::installShippedDataFile(dir_.path());
    sentKeyLists().clear();
  }
  // A table of our own in the data file, before the program starts.
  void addTable(const std::string& key, int type, const std::string& csv) {
    const auto file = dir_.path() / (key + ".csv");
    std::ofstream(file) << "age,q\n" << csv;
    const std::string cmd = std::string(ORVELLO_DAT_TOOL) + " add " + (dir_.path() / "PENSIRO.DAT").string() +
                            " --csv " + file.string() + " --key " + key + " --title 'Our own " + key +
                            "' --type " + std::to_string(type) + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  void start() {
    program_ = std::make_unique<shell::testing::HeadlessProgram>(shell::testing::setupIn(dir_.path()));
    ASSERT_TRUE(program_->startAndWaitRunning());
    platform::registerClass("OrvTablePrintRecorder", RecorderProc);
    platform::WindowSpec spec;
    spec.parent = platform::kObjectRoot;
    spec.className = "OrvTablePrintRecorder";
    recorder_ = platform::createWindow(spec);
    ASSERT_NE(recorder_, 0u);
  }
  void TearDown() override {
    for (auto d : dialogs_)
      if (platform::isWindow(d)) platform::destroyWindow(d);
    if (data_) freeTableDialogData(data_);
    if (recorder_) platform::destroyWindow(recorder_);
    if (program_) {
      program_->beginShutdown(0);
      const shell::ProgramResult r = program_->finish();
      EXPECT_EQ(r.code, 0);
      EXPECT_TRUE(r.poolAtEnd.blocks.empty()) << r.poolAtEnd.blocks.size() << " pool blocks left";
    }
  }
  shell::AppContext& ctx() { return program_->context(); }
  // The record as the inspect command makes it, with the recorder as its Print Manager.
  TableDialogData& record() {
    if (!data_) {
      data_ = newTableDialogData(ctx());
      data_->hMain = program_->mainWindow();
      data_->hPrintManager = recorder_;
    }
    return *data_;
  }
  platform::WindowHandle open(platform::WindowProc proc, const platform::DialogTemplate& t, void* data) {
    const platform::WindowHandle d = platform::loadDialog(platform::kDesktop, 0, proc, t, data);
    platform::showWindow(d, true);
    dialogs_.push_back(d);
    return d;
  }
  std::vector<std::uint8_t> dataFileBytes() { return shell::testing::readBytes(dir_.path() / "PENSIRO.DAT"); }

  shell::testing::TempDir dir_;
  std::unique_ptr<shell::testing::HeadlessProgram> program_;
  platform::WindowHandle recorder_ = 0;
  TableDialogData* data_ = nullptr;
  std::vector<platform::WindowHandle> dialogs_;
};

}  // namespace decrements::testing
