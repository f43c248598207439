// Native routines at linear code addresses. A far call resolves its selector
// like any access and then runs the routine found at the resulting address.
// The main flow and the interrupt thread both call through it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "machine/registers.h"

namespace machine {

using Routine = std::function<void(Registers&)>;

class CodeMap {
 public:
  void Place(uint32_t linear, Routine routine) {
    auto placed = std::make_shared<const Routine>(std::move(routine));
    std::lock_guard lock(mutex_);
    routines_[linear] = std::move(placed);
  }
  void Remove(uint32_t linear) {
    std::lock_guard lock(mutex_);
    routines_.erase(linear);
  }
  // The routine stays alive while the caller runs it, even if it is replaced.
  std::shared_ptr<const Routine> Find(uint32_t linear) const {
    std::lock_guard lock(mutex_);
    auto it = routines_.find(linear);
    return it == routines_.end() ? nullptr : it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, std::shared_ptr<const Routine>> routines_;
};

}  // namespace machine
