#include "platform/services/process_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

// A function of the test program itself (the platform is a shared library of its own).
int codeInTheProgram() { return 1; }

TEST(ProcessPaths, TheProgramAndItsModules) {
  const auto exe = programPath();
  EXPECT_EQ(exe.filename(), "platform_services_tests");
  EXPECT_TRUE(exe.is_absolute());
  EXPECT_EQ(programDirectory(), exe.parent_path());
  // This test's own code lives in the program; getenv lives in the C library.
  EXPECT_EQ(modulePathOf(reinterpret_cast<const void*>(&codeInTheProgram)), exe);
  const auto platformLib = modulePathOf(reinterpret_cast<const void*>(&programPath));
  ASSERT_TRUE(platformLib);
  EXPECT_TRUE(platformLib->filename().string().starts_with("liborvello-platform.so")) << *platformLib;
  const auto libc = modulePathOf(reinterpret_cast<const void*>(&std::getenv));
  ASSERT_TRUE(libc);
  EXPECT_TRUE(libc->filename().string().starts_with("libc.so")) << *libc;
  const auto byName = loadedModulePath("c");
  ASSERT_TRUE(byName);
  EXPECT_EQ(std::filesystem::canonical(*byName), *libc);
  EXPECT_FALSE(loadedModulePath("no_such_module_here"));
}

TEST(ProcessPaths, CommandLineAndEnvironment) {
  const auto args = commandLine();
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("platform_services_tests"), std::string::npos);
  ::unsetenv("ORV_TEST_VARIABLE");
  EXPECT_FALSE(scanEnv("ORV_TEST_VARIABLE"));
  ::setenv("ORV_TEST_VARIABLE", "", 1);
  EXPECT_EQ(scanEnv("ORV_TEST_VARIABLE"), "") << "set but empty is still set";
  ::setenv("ORV_TEST_VARIABLE", "/soup", 1);
  EXPECT_EQ(scanEnv("ORV_TEST_VARIABLE"), "/soup");
  ::unsetenv("ORV_TEST_VARIABLE");
}

}  // namespace
}  // namespace platform
