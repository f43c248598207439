/// @file
/// Faults a test can inject into the machine: each switch lets a number of
/// calls succeed, then fails a number of calls.
#pragma once

#include <climits>

namespace lifebench::machine {

/// One fault: lets a number of calls succeed, then fails a number of calls.
/// Off by default.
class FaultSwitch {
 public:
  constexpr FaultSwitch() = default;
  /// Fails every call after the first `skip` ones.
  static constexpr FaultSwitch Always(int skip = 0) { return FaultSwitch(skip, INT_MAX); }
  /// Fails exactly one call, the one after the first `skip` ones.
  static constexpr FaultSwitch Once(int skip = 0) { return FaultSwitch(skip, 1); }

  /// True when this call is to fail.
  bool Trip() {
    if (skip_ > 0) {
      --skip_;
      return false;
    }
    if (fail_ > 0) {
      if (fail_ != INT_MAX) --fail_;
      return true;
    }
    return false;
  }

 private:
  constexpr FaultSwitch(int skip, int fail) : skip_(skip), fail_(fail) {}
  int skip_ = 0;
  int fail_ = 0;
};

/// Every fault the machine can be told to produce.
struct Faults {
  FaultSwitch DescriptorAlloc;      ///< DPMI 0000h refuses descriptors
  FaultSwitch DescriptorRead;       ///< DPMI 000Bh fails
  FaultSwitch DescriptorWrite;      ///< DPMI 000Ch fails
  FaultSwitch GlobalAlloc;          ///< the host has no memory for a block
  FaultSwitch ScatteredTiles;       ///< a large block's 64 KB tiles are not back to back
  FaultSwitch BlockOffset;          ///< GlobalLock hands out a pointer with a nonzero offset
  FaultSwitch MapPhysical;          ///< DPMI 0800h fails
  FaultSwitch Heap;                 ///< the run-time heap refuses an object
  FaultSwitch SegmentToDescriptor;  ///< DPMI 0002h has no descriptor for a segment
  FaultSwitch GlobalDOSAlloc;       ///< no conventional memory for a block
  FaultSwitch AllocSelector;        ///< KERNEL AllocSelector has no selector
  FaultSwitch CodeAlias;            ///< KERNEL AllocDStoCSAlias has no selector
};

}  // namespace lifebench::machine
