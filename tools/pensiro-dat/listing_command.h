// `listing`: the decrement table listing of some tables, as the program prints it, written
// to a PDF file (the PDF queue's page on the paper asked for).
#pragma once
#include <string>
#include <vector>

struct ListingArgs {
  std::string file, out, paper = "Letter";
  std::vector<std::string> keys;
  bool landscape = false;
};

int cmdListing(const ListingArgs& a);
