/// @file
/// The VGA registers the program touches: the Miscellaneous Output register and
/// the DAC's colour table.
///
///   3C2h  write  Miscellaneous Output        3CCh  read   Miscellaneous Output
///   3C7h  write  DAC read index              3C7h  read   DAC state (0 write, 3 read)
///   3C8h  write  DAC write index             3C8h  read   DAC write index
///   3C9h  r/w    DAC data: red, green, blue of the current entry, 6 bits each,
///                stepping to the next entry after blue
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "lifebench/machine/port_bus.h"

namespace lifebench::machine::video {

/// Red, green and blue (6 bits each) of the 256 entries, in index order.
using DacTable = std::array<uint8_t, 768>;

/// The registers on one machine's port bus.
class VgaPorts {
 public:
  /// Answers the ports above on `ports`.
  explicit VgaPorts(PortBus& ports);
  /// Not copyable: its ports are registered on one bus.
  /// @{
  VgaPorts(const VgaPorts&) = delete;
  VgaPorts& operator=(const VgaPorts&) = delete;
  /// @}

  /// The colour table now.
  DacTable Dac() const;
  void SetDac(const DacTable& table);  ///< the BIOS loading a mode's colours
  /// The Miscellaneous Output register.
  uint8_t MiscOutput() const { return misc_; }

 private:
  uint8_t ReadData();
  void WriteData(uint8_t value);

  mutable std::mutex mutex_;  ///< the monitor reads the table on its own thread
  DacTable dac_{};
  uint8_t read_index_ = 0, write_index_ = 0, component_ = 0;
  bool reading_ = false;
  uint8_t misc_ = 0x67;
  std::vector<PortBus::Handle> port_handles_;  ///< first to go: the handlers use the rest
};

/// The VGA's default colours for the 256-colour modes: the 16 text colours, a
/// grey ramp, then hues at three intensities and three saturations.
DacTable DefaultDac();

}  // namespace lifebench::machine::video
