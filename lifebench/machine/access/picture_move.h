/// @file
/// Marks a block move of a picture into video memory, so that the monitors and
/// recorders scanning that memory from their own threads take whole pictures
/// only: they compare the move count before and after their copy and take
/// again (or keep the last whole one) when a move ran meanwhile. The program
/// is never held up by a reader.
#pragma once

#include <atomic>
#include <cstdint>

#include "lifebench/machine/access/cpu.h"

namespace lifebench::machine::cpu {

/// Tells the machine that the first picture since the mode set is in video
/// memory; called by ~PictureMove while a front-end waits for it.
void FirstPictureMoved();

/// Lives for the length of one block move into video memory: the move count
/// is odd from its construction to its destruction (a fault that ends the
/// move early ends it too).
class PictureMove {
 public:
  // The count is odd before any byte of the picture changes: the bump's
  // acquire half keeps the move's stores after it. (No fence: the thread
  // sanitizer cannot follow fences, and on x86 the bump is the same lock
  // xadd either way.)
  PictureMove() { Bump(std::memory_order_acq_rel); }
  ~PictureMove() {
    Bump(std::memory_order_release);
    if (g_processor.FirstPictureWanted.load(std::memory_order_relaxed)) [[unlikely]]
      FirstPictureMoved();
  }
  /// Not copyable: one move, one pair of bumps.
  /// @{
  PictureMove(const PictureMove&) = delete;
  PictureMove& operator=(const PictureMove&) = delete;
  /// @}

 private:
  static void Bump(std::memory_order order) { g_processor.PictureMoves.fetch_add(1, order); }
};

}  // namespace lifebench::machine::cpu
