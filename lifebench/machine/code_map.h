/// @file
/// Native routines at linear code addresses. A far call resolves its selector
/// like any access and then runs the routine found at the resulting address.
/// The main flow and the interrupt thread both call through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "lifebench/machine/access/registers.h"

namespace lifebench::machine {

/// A native routine, called with the register record.
using Routine = std::function<void(Registers&)>;

/// A routine once placed lives as long as the map, even after another one
/// replaces it, so a caller runs what it found without holding anything.
/// Placing publishes a new copy of the address table; a lookup reads the
/// latest copy without a lock. Routines are placed while a machine is set up
/// and a program's start-ups run, a few dozen in all, so the copies stay small.
class CodeMap {
 public:
  /// An empty map.
  CodeMap();
  ~CodeMap();
  /// Not copyable: one machine, one map.
  /// @{
  CodeMap(const CodeMap&) = delete;
  CodeMap& operator=(const CodeMap&) = delete;
  /// @}

  /// Places `routine` at linear address `linear`, replacing what was there.
  void Place(uint32_t linear, Routine routine);
  /// Null when nothing is placed there.
  const Routine* Find(uint32_t linear) const;

 private:
  using Table = std::map<uint32_t, const Routine*>;

  std::mutex placing_;
  std::vector<std::unique_ptr<const Routine>> placed_;
  std::vector<std::unique_ptr<const Table>> tables_;  ///< every copy published
  std::atomic<const Table*> current_;
};

}  // namespace lifebench::machine
