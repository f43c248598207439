/*
 * Builds the fixed table of adapter profiles and looks them up by name. Each entry is a copy of an
 * earlier profile with a few fields changed, so a change to a base profile reaches the ones
 * derived from it.
 */
#include "lifebench/machine/video/adapter_profile.h"

namespace lifebench::machine::video {
namespace {

// `base` renamed, with the fields `change` sets.
template <class Change>
AdapterProfile Variant(AdapterProfile base, const char* name, const char* description,
                       Change change) {
  // `base` is a by-value copy, so the profile it came from stays as it was. `change` runs last and
  // has the final word on every field.
  base.Name = name;
  base.Description = description;
  change(base);
  return base;
}

// The banked adapters of VBE 1.2: no linear frame buffer.
void Banked(AdapterProfile& p) {
  p.VbeVersion = 0x0102;
  p.LinearFrameBuffer = false;
}

}  // namespace

const std::vector<AdapterProfile>& AdapterProfiles() {
  // Built once, on the first call, and constant afterwards, so pointers from FindAdapterProfile()
  // stay valid until the program's static objects are destroyed.
  static const std::vector<AdapterProfile> profiles = [] {
    // The empty braces take the defaults of AdapterProfile, so those defaults define this profile.
    const AdapterProfile vbe2 = Variant(
        {}, "vbe2", "VBE 2.0 with a linear frame buffer (the default)", [](AdapterProfile&) {});
    const AdapterProfile vbe12 = Variant(vbe2, "vbe1.2", "VBE 1.2, banked only", Banked);
    return std::vector<AdapterProfile>{
        vbe2,
        vbe12,
        Variant(vbe12, "granularity4k", "VBE 1.2, banked, window positions in 4 KB steps",
                [](AdapterProfile& p) { p.GranularityKb = 4; }),
        Variant(vbe12, "split-windows",
                "VBE 1.2, banked, window A write-only and window B readable",
                [](AdapterProfile& p) { p.SplitWindows = true; }),
        Variant(vbe2, "universal", "VBE 2.0 whose OEM string says \"Universal\"",
                [](AdapterProfile& p) { p.OemString = "Universal VESA VBE driver"; }),
        Variant(vbe12, "no-window-function",
                "VBE 1.2, banked, without a window function to call directly",
                [](AdapterProfile& p) { p.WindowFunction = false; }),
        Variant(vbe2, "no-vbe", "plain VGA without VBE",
                [](AdapterProfile& p) {
                  p.HasVbe = false;
                  p.LinearFrameBuffer = false;
                }),
    };
  }();
  return profiles;
}

const AdapterProfile* FindAdapterProfile(std::string_view name) {
  // The match is exact and case-sensitive.
  for (const AdapterProfile& profile : AdapterProfiles())
    if (profile.Name == name) return &profile;
  return nullptr;
}

}  // namespace lifebench::machine::video
