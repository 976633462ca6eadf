// The headless news tool: import, areas, list, show and connect-log over the same code as
// the program, for scripts and checks. Answers the exit code (0 done, 1 failed, 2 usage).
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace news {

int runNewsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace news
