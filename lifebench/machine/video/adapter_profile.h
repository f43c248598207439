/// @file
/// The video adapters a machine can be built with. Every profile has the same
/// 256-colour modes; they differ in what the VBE BIOS reports and offers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lifebench::machine::video {

/// What one adapter reports and offers; the modes are the same on all.
struct AdapterProfile {
  /// The name to pick it by ("vbe2", "vbe1.2", ...).
  std::string Name;
  /// One line for a user.
  std::string Description;
  bool HasVbe = true;             ///< answers the 4Fxxh functions at all
  uint16_t VbeVersion = 0x0200;   ///< BCD, 0200h for 2.0
  bool LinearFrameBuffer = true;  ///< modes report a PhysBasePtr and accept bit 14
  uint16_t GranularityKb = 64;    ///< WinGranularity
  bool SplitWindows = false;      ///< window A write-only, window B read-only
  bool WindowFunction = true;     ///< WinFuncPtr points at a far routine
  /// The VBE controller block's OEM string.
  std::string OemString = "LBX Virtual VGA";
};

/// Every profile, the default ("vbe2") first.
const std::vector<AdapterProfile>& AdapterProfiles();
/// The profile of that name, nullptr when there is none.
const AdapterProfile* FindAdapterProfile(std::string_view name);

}  // namespace lifebench::machine::video
