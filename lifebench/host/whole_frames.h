/// @file
/// Whole pictures for the front-ends: the adapter's frame taken again while
/// the program's move into video memory tore it, so that no monitor or
/// recording shows the top of one picture over the bottom of another.
#pragma once

#include <optional>

#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host {

/// How many times a torn frame is taken before the caller keeps what it has.
inline constexpr int kWholeFrameTries = 8;

/// The picture shown now, whole: taken up to kWholeFrameTries times, yielding
/// between takes, while moves tear it. Nothing when every take was torn: the
/// caller keeps the last whole picture it has. A frame of text mode is
/// returned as it is.
std::optional<machine::video::Frame> TakeWholeFrame(const machine::video::VideoAdapter& adapter);

}  // namespace lifebench::host
