#include "lifebench/machine/video/adapter_profile.h"

namespace lifebench::machine::video {

const std::vector<AdapterProfile>& AdapterProfiles() {
  static const std::vector<AdapterProfile> profiles = [] {
    std::vector<AdapterProfile> list;
    AdapterProfile vbe2;
    vbe2.Name = "vbe2";
    vbe2.Description = "VBE 2.0 with a linear frame buffer (the default)";
    list.push_back(vbe2);

    AdapterProfile vbe12 = vbe2;
    vbe12.Name = "vbe1.2";
    vbe12.Description = "VBE 1.2, banked only";
    vbe12.VbeVersion = 0x0102;
    vbe12.LinearFrameBuffer = false;
    list.push_back(vbe12);

    AdapterProfile gran4 = vbe2;
    gran4.Name = "granularity4k";
    gran4.Description = "VBE 1.2, banked, window positions in 4 KB steps";
    gran4.VbeVersion = 0x0102;
    gran4.LinearFrameBuffer = false;
    gran4.GranularityKb = 4;
    list.push_back(gran4);

    AdapterProfile split = gran4;
    split.Name = "split-windows";
    split.Description = "VBE 1.2, banked, window A write-only and window B readable";
    split.GranularityKb = 64;
    split.SplitWindows = true;
    list.push_back(split);

    AdapterProfile universal = vbe2;
    universal.Name = "universal";
    universal.Description = "VBE 2.0 whose OEM string says \"Universal\"";
    universal.OemString = "Universal VESA VBE driver";
    list.push_back(universal);

    AdapterProfile no_function = vbe12;
    no_function.Name = "no-window-function";
    no_function.Description = "VBE 1.2, banked, without a window function to call directly";
    no_function.WindowFunction = false;
    list.push_back(no_function);

    AdapterProfile no_vbe = vbe2;
    no_vbe.Name = "no-vbe";
    no_vbe.Description = "plain VGA without VBE";
    no_vbe.HasVbe = false;
    no_vbe.LinearFrameBuffer = false;
    list.push_back(no_vbe);
    return list;
  }();
  return profiles;
}

const AdapterProfile* FindAdapterProfile(std::string_view name) {
  for (const AdapterProfile& profile : AdapterProfiles())
    if (profile.Name == name) return &profile;
  return nullptr;
}

}  // namespace lifebench::machine::video
