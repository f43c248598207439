/// @file
/// Template parts of the run-time system's program interface.
#pragma once

#include <utility>

namespace lifebench::rtl {

template <class T, class... Args>
T* New(Args&&... args) {
  void* block = RuntimeSystem::Current().GetMem(sizeof(T), __builtin_return_address(0));
  return ::new (block) T(std::forward<Args>(args)...);
}

template <class T>
void Dispose(T* object) {
  if (object == nullptr) return;
  object->~T();
  RuntimeSystem::Current().FreeMem(object);
}

}  // namespace lifebench::rtl
