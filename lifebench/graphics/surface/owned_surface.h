/// @file
/// Owned<T>: a surface on the program's heap that is given back at the end
/// of its owner's scope, Done() first.
#pragma once

#include <cstdint>
#include <utility>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::graphics {

/// Sole owner of a surface made with rtl::New(): when the handle goes out
/// of scope, is reset or is moved over, it runs the surface's own Done()
/// (a board frees its pixel block, a screen returns to text mode) and
/// disposes of the object. Move-only; empty after a move or Release().
///
/// The handle must end while the program still runs on its machine: its
/// destructor reaches the run-time system's heap. A stop (rtl::Halt(), a
/// run-time error) unwinds through it before the exit procedures run, so
/// the surface is given back then too. Init() and Done() remain for
/// surfaces the program keeps in storage of its own.
template <class T>
class Owned {
 public:
  /// An empty handle.
  Owned() = default;
  /// Takes over `surface`, an rtl::New() object of exactly type T (or
  /// nullptr).
  explicit Owned(T* surface) noexcept : surface_(surface) {}
  /// Refused: a derived surface in a base handle would get the base's
  /// Done().
  template <class U>
  explicit Owned(U* surface) = delete;
  /// Takes the other handle's surface; `other` is left empty.
  Owned(Owned&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}
  /// Gives back the surface held, then takes `other`'s.
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      Reset();
      surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
  }
  /// Not copyable: the surface has one owner.
  /// @{
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  /// @}
  /// Gives back the surface held.
  ~Owned() { Reset(); }

  /// A new T with its Init() run (a screen then takes its buffers); an
  /// exhausted heap stops the program with run-time error 203.
  static Owned Make() {
    Owned made(rtl::New<T>());
    made->Init();
    return made;
  }

  /// The surface, or nullptr.
  T* Get() const noexcept { return surface_; }
  /// The surface; the handle must not be empty.
  T& operator*() const noexcept { return *surface_; }
  /// The surface's members; the handle must not be empty.
  T* operator->() const noexcept { return surface_; }
  /// True when the handle holds a surface.
  explicit operator bool() const noexcept { return surface_ != nullptr; }

  /// Runs Done() on the surface held and disposes of it; empty afterwards.
  void Reset() {
    if (T* surface = std::exchange(surface_, nullptr)) {
      surface->Done();
      rtl::Dispose(surface);
    }
  }
  /// Hands the surface over without Done(): the caller disposes of it.
  [[nodiscard]] T* Release() noexcept { return std::exchange(surface_, nullptr); }

 private:
  T* surface_ = nullptr;
};

/// An owned off-screen board.
using OwnedSurface = Owned<Surface>;

/// A new board with a zero-filled `width` x `height` block of its own
/// (Surface::Allocate()); an empty handle when the block cannot be had.
OwnedSurface NewBoard(uint16_t width, uint16_t height);

}  // namespace lifebench::graphics
