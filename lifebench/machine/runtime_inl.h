/// @file
/// Template parts of the run-time system's program interface.
#pragma once

#include <utility>

#include "lifebench/machine/machine.h"

namespace lifebench::rtl {

template <class T, class... Args>
T* New(Args&&... args) {
  void* block =
      machine::Machine::Current().Runtime().GetMem(sizeof(T), __builtin_return_address(0));
  return ::new (block) T(std::forward<Args>(args)...);
}

template <class T>
void Dispose(T* object) {
  if (object == nullptr) return;
  object->~T();
  machine::Machine::Current().Runtime().FreeMem(object);
}

}  // namespace lifebench::rtl
