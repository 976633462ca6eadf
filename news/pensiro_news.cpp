// pensiro-news: the news tool for scripts and checks.
#include <iostream>

#include "news/news_tool.h"

int main(int argc, char** argv) {
  return news::runNewsTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
