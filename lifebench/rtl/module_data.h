/// @file
/// A program module's variables, as the program's image holds them: one
/// struct per module whose members carry their initial values. The run-time
/// loads every module's variables afresh when a machine is made and again
/// when a program starts, as a loader loads a program, so nothing a run
/// leaves behind reaches the next one and no exit procedure has to put it
/// back.
#pragma once

#include <memory>

namespace lifebench::rtl {

/// The list of every module's variables, in the order their definitions
/// were initialised.
class ModuleImage {
 public:
  /// Not copyable: one image per module.
  /// @{
  ModuleImage(const ModuleImage&) = delete;
  ModuleImage& operator=(const ModuleImage&) = delete;
  /// @}

  /// Gives every module's variables their initial values. Nothing else may
  /// touch them meanwhile: no interrupt handler of the program runs.
  static void LoadAll();

 protected:
  /// Joins the list.
  ModuleImage() : next_(first_) { first_ = this; }
  ~ModuleImage() = default;

 private:
  virtual void Load() = 0;

  static inline ModuleImage* first_ = nullptr;
  ModuleImage* next_;
};

inline void ModuleImage::LoadAll() {
  for (ModuleImage* m = first_; m != nullptr; m = m->next_) m->Load();
}

/// A module's variables of type T (a struct with default member
/// initialisers), reached as `Module->Name`. Define one per module as an
/// inline variable at namespace scope.
template <class T>
class ModuleData final : ModuleImage {
 public:
  ModuleData() = default;
  /// The variables.
  /// @{
  T* operator->() { return &data_; }
  T& operator*() { return data_; }
  /// @}

 private:
  // Atomics cannot be assigned, so the variables are made anew in place.
  void Load() override {
    std::destroy_at(&data_);
    std::construct_at(&data_);
  }

  T data_{};
};

}  // namespace lifebench::rtl
