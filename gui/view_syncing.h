// Inside the Qt view: while the model is being shown, a widget's signals are not user input.
#pragma once

namespace gui {

struct Syncing {
  explicit Syncing(int& n) : n_(n) { ++n_; }
  ~Syncing() { --n_; }
  Syncing(const Syncing&) = delete;
  Syncing& operator=(const Syncing&) = delete;
  int& n_;
};

}  // namespace gui
