/// @file
/// The processor's view of memory: every access goes through a selector, its
/// base is added and its limit checked. A violation raises a protection fault
/// before any host memory is touched.
///
/// The descriptor table keeps a decoded copy of every descriptor here, so an
/// access costs one table load, one compare and one add. This header is the
/// program's checked access to memory; the decoded segments stay private.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <span>

namespace lifebench::machine {

/// An access outside a selector's limit; the run-time system reports it as
/// run-time error 216.
struct ProtectionFault : std::exception {
  /// The fault of an access at `selector`:`offset` from code address `where`.
  ProtectionFault(uint16_t selector, uint32_t offset, const void* where)
      : Selector(selector), Offset(offset), Where(where) {}
  /// "protection fault".
  const char* what() const noexcept override { return "protection fault"; }
  /// The selector and offset of the access.
  /// @{
  uint16_t Selector;
  uint32_t Offset;
  /// @}
  const void* Where;  ///< code address of the faulting access
};

class DescriptorTable;
class Machine;

namespace cpu {

/// Throws ProtectionFault naming the code address it was called from.
[[noreturn]] void Fault(uint16_t selector, uint32_t offset);

/// Rethrows, on the main flow, a stop carried from the interrupt thread.
void TakeCarriedStop();

// The checked accesses, defined below once SegmentTable is complete.
inline uint8_t Read8(uint16_t selector, uint32_t offset);
inline void Write8(uint16_t selector, uint32_t offset, uint8_t value);
template <class T>
T Read(uint16_t selector, uint32_t offset);
template <class T>
void Write(uint16_t selector, uint32_t offset, T value);
inline const uint8_t* ReadRange(uint16_t selector, uint32_t offset, uint32_t count);
inline uint8_t* WriteRange(uint16_t selector, uint32_t offset, uint32_t count);
inline uint8_t* WriteRangeOnceStopChecked(uint16_t selector, uint32_t offset, uint32_t count);
inline uint32_t ReadableBytes(uint16_t selector, uint32_t offset);
inline uint32_t WritableBytes(uint16_t selector, uint32_t offset);
struct MoveSegments;
inline MoveSegments SegmentsOfMove(uint16_t source, uint16_t target);
struct StoreSegment;
inline StoreSegment StoreSegmentOnceStopChecked(uint16_t selector);

/// The decoded descriptors, private to the machine: the descriptor table
/// fills it, the checked accesses below read it. One array per field,
/// indexed by the whole selector, so an access loads its segment's limit and
/// host base straight from the selector, with no mask or scaled add on the
/// way to the byte; the four selectors of a descriptor (privilege levels 0
/// to 3) hold the same entry. GDT selectors (TI clear) stay unusable.
///
/// Offsets below ReadEnd may be read, below WriteEnd written; an unusable
/// selector has both at 0. (An end is at most FFFFFFFFh, so the very last
/// byte of a 4 GiB segment is out of reach.) Reads go to ReadHost, writes to
/// WriteHost: the two differ only for a segment inside the VGA window while
/// its read and write windows show different banks.
class SegmentTable {
 public:
  /// Every 16-bit selector has an entry.
  static constexpr unsigned kSelectors = 65536;

  /// Gives the four selectors of LDT entry `index` a segment.
  void Set(uint16_t index, uint8_t* read_host, uint8_t* write_host, uint32_t read_end,
           uint32_t write_end) {
    for (unsigned rpl = 0; rpl < 4; ++rpl) {
      unsigned selector = (index * 8u) | 4u | rpl;
      ReadHost[selector] = read_host;
      WriteHost[selector] = write_host;
      ReadEnd[selector] = read_end;
      WriteEnd[selector] = write_end;
    }
  }
  /// Makes every selector unusable.
  void Clear() {
    std::fill(std::begin(ReadHost), std::end(ReadHost), nullptr);
    std::fill(std::begin(WriteHost), std::end(WriteHost), nullptr);
    std::fill(std::begin(ReadEnd), std::end(ReadEnd), 0u);
    std::fill(std::begin(WriteEnd), std::end(WriteEnd), 0u);
  }
  /// Moves the host addresses of LDT entry `index`; its ends stay.
  void SetHosts(uint16_t index, uint8_t* read_host, uint8_t* write_host) {
    for (unsigned rpl = 0; rpl < 4; ++rpl) {
      unsigned selector = (index * 8u) | 4u | rpl;
      ReadHost[selector] = read_host;
      WriteHost[selector] = write_host;
    }
  }

 private:
  uint8_t* ReadHost[kSelectors] = {};
  uint8_t* WriteHost[kSelectors] = {};
  uint32_t ReadEnd[kSelectors] = {};
  uint32_t WriteEnd[kSelectors] = {};

  static const SegmentTable& Bound();
  static const SegmentTable& BoundForRange();

  friend uint8_t Read8(uint16_t, uint32_t);
  friend void Write8(uint16_t, uint32_t, uint8_t);
  template <class T>
  friend T Read(uint16_t, uint32_t);
  template <class T>
  friend void Write(uint16_t, uint32_t, T);
  friend const uint8_t* ReadRange(uint16_t, uint32_t, uint32_t);
  friend uint8_t* WriteRange(uint16_t, uint32_t, uint32_t);
  friend uint8_t* WriteRangeOnceStopChecked(uint16_t, uint32_t, uint32_t);
  friend uint32_t ReadableBytes(uint16_t, uint32_t);
  friend uint32_t WritableBytes(uint16_t, uint32_t);
  friend MoveSegments SegmentsOfMove(uint16_t, uint16_t);
  friend StoreSegment StoreSegmentOnceStopChecked(uint16_t);
};

/// What the processor holds of its machine: the decoded segments, which the
/// machine's descriptor table keeps; and a flag set while a stop raised by
/// an interrupt handler on the interrupt thread waits for the main flow,
/// which the bulk accesses below take there.
struct Processor {
  /// The decoded segments.
  SegmentTable Segments;
  /// Set while a stop from the interrupt thread waits for the main flow.
  std::atomic<bool> StopCarried{false};
  /// The machine it belongs to; null for the one of no machine.
  Machine* Owner = nullptr;
  /// Bumped before and after every block move of a picture into video
  /// memory (PictureMove): odd while one is under way, so a front-end that
  /// reads the same count before and after its copy knows it is whole
  /// (mutable: a reader's second read is an add of 0, see VideoAdapter).
  mutable std::atomic<uint32_t> PictureMoves{0};
  /// Set while a front-end waits for the first picture moved in after a
  /// graphics mode set; the move that ends then tells the machine.
  std::atomic<bool> FirstPictureWanted{false};
};

/// The processor of the machine that exists, if any, at a fixed address, so
/// that an access reaches its segments with no pointer load on the way. One
/// machine exists at a time (Machine refuses a second); while none does,
/// every selector is unusable and an access faults.
inline constinit Processor g_processor;

inline const SegmentTable& SegmentTable::Bound() { return g_processor.Segments; }

/// True while a stop from the interrupt thread waits for the main flow.
inline bool StopWaiting() { return g_processor.StopCarried.load(std::memory_order_relaxed); }

/// The table as a bulk move sees it (a row, a block; not a single access):
/// the point where the main flow takes a stop carried from the interrupt
/// thread.
inline const SegmentTable& SegmentTable::BoundForRange() {
  if (StopWaiting()) [[unlikely]]
    TakeCarriedStop();
  return Bound();
}

/// The byte at `offset`; past the segment's limit a ProtectionFault.
inline uint8_t Read8(uint16_t selector, uint32_t offset) {
  const SegmentTable& t = SegmentTable::Bound();
  if (offset >= t.ReadEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  return t.ReadHost[selector][offset];
}

/// Stores a byte at `offset`; past the limit a ProtectionFault, nothing stored.
inline void Write8(uint16_t selector, uint32_t offset, uint8_t value) {
  const SegmentTable& t = SegmentTable::Bound();
  if (offset >= t.WriteEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  t.WriteHost[selector][offset] = value;
}

/// A value of type T at `offset`, every byte checked against the limit.
template <class T>
T Read(uint16_t selector, uint32_t offset) {
  const SegmentTable& t = SegmentTable::Bound();
  if (uint64_t{offset} + sizeof(T) > t.ReadEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  T value;
  std::memcpy(&value, t.ReadHost[selector] + offset, sizeof(T));
  return value;
}

/// Stores a value of type T at `offset`, every byte checked first.
template <class T>
void Write(uint16_t selector, uint32_t offset, T value) {
  const SegmentTable& t = SegmentTable::Bound();
  if (uint64_t{offset} + sizeof(T) > t.WriteEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  std::memcpy(t.WriteHost[selector] + offset, &value, sizeof(T));
}

/// Read() and Write() of 16-bit and 32-bit values, little-endian.
/// @{
inline uint16_t Read16(uint16_t sel, uint32_t off) { return Read<uint16_t>(sel, off); }
inline uint32_t Read32(uint16_t sel, uint32_t off) { return Read<uint32_t>(sel, off); }
inline void Write16(uint16_t sel, uint32_t off, uint16_t v) { Write<uint16_t>(sel, off, v); }
inline void Write32(uint16_t sel, uint32_t off, uint32_t v) { Write<uint32_t>(sel, off, v); }
/// @}

/// Host address of `count` bytes that may all be read (a string instruction's
/// source), checked once: a range that leaves the segment faults at `offset`
/// before any byte is read. A count of 0 touches nothing and is not checked.
inline const uint8_t* ReadRange(uint16_t selector, uint32_t offset, uint32_t count) {
  const SegmentTable& t = SegmentTable::BoundForRange();
  if (count != 0 && uint64_t{offset} + count > t.ReadEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  return t.ReadHost[selector] + offset;
}

/// Host address of `count` bytes that may all be written.
inline uint8_t* WriteRange(uint16_t selector, uint32_t offset, uint32_t count) {
  const SegmentTable& t = SegmentTable::BoundForRange();
  if (count != 0 && uint64_t{offset} + count > t.WriteEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  return t.WriteHost[selector] + offset;
}

/// WriteRange() of at least one byte for a routine that has just found
/// StopWaiting() false, and that goes through WriteRange() on a path of its
/// own when it is true: the same limit check, with no call that returns, so
/// a short routine keeps nothing live across one and saves no registers.
inline uint8_t* WriteRangeOnceStopChecked(uint16_t selector, uint32_t offset, uint32_t count) {
  const SegmentTable& t = SegmentTable::Bound();
  if (uint64_t{offset} + count > t.WriteEnd[selector]) [[unlikely]]
    Fault(selector, offset);
  return t.WriteHost[selector] + offset;
}

/// The same ranges as host spans.
/// @{
inline std::span<const uint8_t> ReadSpan(uint16_t selector, uint32_t offset, uint32_t count) {
  return {ReadRange(selector, offset, count), count};
}
inline std::span<uint8_t> WriteSpan(uint16_t selector, uint32_t offset, uint32_t count) {
  return {WriteRange(selector, offset, count), count};
}
/// @}

/// Bytes from `offset` upward that the selector lets us read: the segment
/// limit as the processor's limit check sees it, 0 past it. Lets a routine
/// check a whole range once and then move it.
inline uint32_t ReadableBytes(uint16_t selector, uint32_t offset) {
  uint32_t end = SegmentTable::BoundForRange().ReadEnd[selector];
  return offset < end ? end - offset : 0;
}
/// Bytes from `offset` upward that the selector lets us write, as
/// ReadableBytes() counts them.
inline uint32_t WritableBytes(uint16_t selector, uint32_t offset) {
  uint32_t end = SegmentTable::BoundForRange().WriteEnd[selector];
  return offset < end ? end - offset : 0;
}

/// The two segments of a move from one selector to another, from offset 0,
/// read with one look at the table: for routines that check many ranges of
/// the two against them at once.
struct MoveSegments {
  const uint8_t* From;  ///< ReadRange(source, 0, Readable)
  uint32_t Readable;    ///< ReadableBytes(source, 0)
  uint8_t* To;          ///< WriteRange(target, 0, Writable)
  uint32_t Writable;    ///< WritableBytes(target, 0)
};
/// The segments of a move from `source` to `target`; a bulk access, so a
/// carried stop is taken here.
inline MoveSegments SegmentsOfMove(uint16_t source, uint16_t target) {
  const SegmentTable& t = SegmentTable::BoundForRange();
  return {t.ReadHost[source], t.ReadEnd[source], t.WriteHost[target], t.WriteEnd[target]};
}

/// The segment behind a selector as stores see it, from offset 0.
struct StoreSegment {
  uint8_t* To;        ///< WriteRange(selector, 0, Writable)
  uint32_t Writable;  ///< WritableBytes(selector, 0)
};
/// The segment a short routine stores through, read with one look at the
/// table, for one that has just found StopWaiting() false (as
/// WriteRangeOnceStopChecked) and checks each of its ranges against it:
/// the table is not read again after every store, which a byte store could
/// alias.
inline StoreSegment StoreSegmentOnceStopChecked(uint16_t selector) {
  const SegmentTable& t = SegmentTable::Bound();
  return {t.WriteHost[selector], t.WriteEnd[selector]};
}

}  // namespace cpu
}  // namespace lifebench::machine
