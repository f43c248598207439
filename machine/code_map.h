// Native routines at linear code addresses. A far call resolves its selector
// like any access and then runs the routine found at the resulting address.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "machine/registers.h"

namespace machine {

using Routine = std::function<void(Registers&)>;

class CodeMap {
 public:
  void Place(uint32_t linear, Routine routine) { routines_[linear] = std::move(routine); }
  void Remove(uint32_t linear) { routines_.erase(linear); }
  const Routine* Find(uint32_t linear) const {
    auto it = routines_.find(linear);
    return it == routines_.end() ? nullptr : &it->second;
  }

 private:
  std::map<uint32_t, Routine> routines_;
};

}  // namespace machine
