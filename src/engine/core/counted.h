// A count of the routines, or the steps of one, under way: each holds one for as long as it lives, so that one that
// ends in any way, or is stopped, is counted off.
#pragma once

namespace Engine {

class Counted {
 public:
  explicit Counted(int& count) : count_(count) { ++count_; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --count_; }

 private:
  int& count_;
};

}  // namespace Engine
