/*
 * Publishes the address table by copying: a placement builds a changed copy under the mutex and
 * swaps the atomic pointer, while a lookup searches whichever copy it loaded.
 */
#include "lifebench/machine/code_map.h"

namespace lifebench::machine {

CodeMap::CodeMap() {
  tables_.push_back(std::make_unique<const Table>());
  current_.store(tables_.back().get(), std::memory_order_release);
}

CodeMap::~CodeMap() = default;

void CodeMap::Place(uint32_t linear, Routine routine) {
  std::lock_guard lock(placing_);
  placed_.push_back(std::make_unique<const Routine>(std::move(routine)));
  auto table = std::make_unique<Table>(*current_.load(std::memory_order_relaxed));
  (*table)[linear] = placed_.back().get();
  tables_.push_back(std::move(table));
  // The release store pairs with the acquire load in Find, so a reader sees the finished map.
  current_.store(tables_.back().get(), std::memory_order_release);
}

const Routine* CodeMap::Find(uint32_t linear) const {
  const Table& table = *current_.load(std::memory_order_acquire);
  auto it = table.find(linear);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace lifebench::machine
