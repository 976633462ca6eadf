// INSTALL.HLP holds a panel for everything the installer's help table names.
#include <gtest/gtest.h>

#include <string>

#include "install/install.h"
#include "tests/install/install_fixture.h"

namespace install {
namespace {

TEST(InstallHelp, EveryPanelTheDialogNamesIsInTheHelpFileWithText) {
  std::string text = install::testing::readFile(ORVELLO_INSTALL_HLP);
  ASSERT_FALSE(text.empty());
  std::vector<std::uint16_t> panels{kExtendedHelpPanel, kHelpPanel};
  for (const HelpItem& h : kHelpItems) panels.push_back(h.panel);
  for (std::uint16_t p : panels) {
    std::string head = "\n:panel " + std::to_string(p) + " ";
    std::size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << "panel " << p;
    std::size_t end = text.find("\n:panel ", at + 1);
    std::string body = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    EXPECT_GT(body.size(), 120u) << body;  // a title and some real text
  }
}

}  // namespace
}  // namespace install
