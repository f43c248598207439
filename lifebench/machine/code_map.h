// Native routines at linear code addresses. A far call resolves its selector
// like any access and then runs the routine found at the resulting address.
// The main flow and the interrupt thread both call through it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "lifebench/machine/registers.h"

namespace machine {

using Routine = std::function<void(Registers&)>;

// A routine once placed lives as long as the map, even after another one
// replaces it, so a caller runs what it found without holding anything.
// Each thread remembers the last routines it found until the next change to
// any map, so a far call repeated takes no lock.
class CodeMap {
 public:
  CodeMap();
  ~CodeMap();
  CodeMap(const CodeMap&) = delete;
  CodeMap& operator=(const CodeMap&) = delete;

  void Place(uint32_t linear, Routine routine);
  // Null when nothing is placed there.
  const Routine* Find(uint32_t linear) const;

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, const Routine*> routines_;
  std::vector<std::unique_ptr<const Routine>> placed_;
};

}  // namespace machine
