/*
 * Turns the bytes of a fuzz input into one drawing call that can be repeated on several surfaces.
 * Read and ReadShape pick a kind and a colour, ReadArguments then fills the signed, unsigned,
 * point and byte fields that kind uses, and Draw hands them to the surface without changing them.
 * The copying kinds share one pattern board, built on first use. Its snapshot has to be taken
 * before a drawing call could damage the board, which Read sees to, and CheckSourceUnchanged
 * compares the board with that snapshot.
 */
#include "fuzz/drawing_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lifebench/pmode/flat_memory.h"

namespace lifebench::fuzzing {
namespace {

// Used as a modulus on a count byte, so a list has 0 to 79 points.
constexpr uint16_t kMostPoints = 80;
// BSpline draws count x segments pieces; this bounds the time an input takes.
constexpr uint32_t kMostPieces = 1u << 17;
// kStretchCopy reads source sizes up to a literal 64, so a smaller pattern would no longer hold
// its view.
constexpr uint16_t kPatternSize = 64;

std::vector<graphics::Point> ReadPoints(Input& in, uint16_t count) {
  std::vector<graphics::Point> points(count);
  for (auto& p : points) {
    p.X = in.Short();
    p.Y = in.Short();
  }
  return points;
}

// A coordinate brought into 0 .. size - 1.
int16_t Inside(int16_t v, uint16_t size) {
  // The value goes through unsigned first, since % on a negative one gives a negative coordinate:
  // -1 becomes 65535, and for size 100 that gives 35. The size must not be 0.
  return static_cast<int16_t>(static_cast<uint16_t>(v) % size);
}

// The source of StretchCopy, CopyRect and CopySurface: a fenced board with
// a fixed pattern.
FencedBoard& Pattern() {
  // Built on the first call and not deleted, so the selector that source surfaces use stays valid
  // for the whole run.
  static FencedBoard* board = [] {
    auto* b = new FencedBoard(kPatternSize, kPatternSize);
    // Values run from 1 to 200, so no pattern pixel equals the 0 a new board is cleared to: (10,
    // 5) gets 1 + (70 + 65) % 200 = 136.
    for (int y = 0; y < kPatternSize; ++y)
      for (int x = 0; x < kPatternSize; ++x)
        b->Surface().PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<uint8_t>(1 + (x * 7 + y * 13) % 200));
    return b;
  }();
  return *board;
}

const std::vector<uint8_t>& PatternAsMade() {
  // Copies the whole segment, margins included, at the time of the first call.
  static const std::vector<uint8_t> bytes(Pattern().Segment().Bytes(),
                                          Pattern().Segment().Bytes() + Pattern().Segment().Size());
  return bytes;
}

// A flat block holding `bytes` (and room for `extra` more), freed with it.
class Block {
 public:
  Block(const std::vector<uint8_t>& bytes, uint32_t extra = 0) {
    size_ = static_cast<uint32_t>(bytes.size()) + extra;
    // An empty block still asks for one byte, so a selector of 0 can be taken as a failed
    // allocation.
    pmode::AllocFlat(selector_, size_ == 0 ? 1 : size_);
    if (selector_ == 0) Fail("no memory for a block of %u bytes", size_);
    if (!bytes.empty())
      std::memcpy(machine::cpu::WriteRange(selector_, 0, size_), bytes.data(), bytes.size());
  }
  ~Block() { pmode::FreeFlat(selector_); }
  graphics::FlatPointer Pointer() const { return {0, selector_}; }
  std::vector<uint8_t> Bytes() const {
    const uint8_t* host = machine::cpu::ReadRange(selector_, 0, size_);
    return {host, host + size_};
  }

 private:
  uint16_t selector_ = 0;
  uint32_t size_;
};

}  // namespace

Operation Operation::Read(Input& in, uint16_t width, uint16_t height) {
  // Takes the snapshot before any operation returned from here can be drawn.
  PatternAsMade();
  Operation op;
  const uint8_t byte = in.Byte();
  op.colour_ = static_cast<uint8_t>(1 + in.Byte() % 200);
  const bool all = width != 0 && height != 0;
  // Without a size the modulus stops before the kinds that divide by width or height. Byte 40
  // gives 40 % 26 = 14, kLine, on a sized surface, but 40 % 13 = 1, kVLine, without one.
  op.kind_ = static_cast<Kind>(byte % (all ? kAllKinds : kClippedKinds));
  op.ReadArguments(in, width, height);
  return op;
}

Operation Operation::ReadShape(Input& in, uint16_t width, uint16_t height) {
  Operation op;
  const uint8_t byte = in.Byte();
  op.colour_ = static_cast<uint8_t>(1 + in.Byte() % 200);
  // Six kinds from kFillCircle on: byte 10 gives 21 + 10 % 6 = 25, kFloodFill.
  op.kind_ = static_cast<Kind>(kFillCircle + byte % (kShapeKinds - kFillCircle));
  op.ReadArguments(in, width, height);
  return op;
}

// The order and number of reads here are the input format, so changing them gives saved inputs
// another meaning. Slots a kind does not use keep their initial zeros. From kLine to kCopyRect,
// the kinds that use width and height need both to be non-zero.
void Operation::ReadArguments(Input& in, uint16_t width, uint16_t height) {
  Operation& op = *this;
  switch (op.kind_) {
    case kHLine:
    case kVLine:
      for (int i = 0; i < 3; ++i) op.a_[i] = in.Short();
      break;
    case kClipLine:
    case kFillRect:
    case kRectangle:
      for (int i = 0; i < 4; ++i) op.a_[i] = in.Short();
      break;
    case kPolygon:
    case kFillPolygon: op.points_ = ReadPoints(in, in.Byte() % kMostPoints); break;
    case kCircle:
      for (int i = 0; i < 3; ++i) op.a_[i] = in.Short();
      break;
    case kArc:
      op.a_[0] = in.Short();
      op.a_[1] = in.Short();
      for (int i = 0; i < 3; ++i) op.w_[i] = in.Word();
      break;
    case kQuadBezier:
      for (int i = 0; i < 6; ++i) op.a_[i] = in.Short();
      op.w_[0] = in.Word();
      break;
    case kCubicBezier:
      for (int i = 0; i < 8; ++i) op.a_[i] = in.Short();
      op.w_[0] = in.Word();
      break;
    case kBSpline: {
      op.w_[0] = in.Word();
      uint16_t count = in.Byte() % kMostPoints;
      // Cuts the point count so that count x segments stays near kMostPieces: 65535 segments allow
      // 3 + 131072 / 65535 = 5 points. Zero segments would divide by zero, so they skip the cut.
      if (op.w_[0] != 0)
        count = static_cast<uint16_t>(std::min<uint32_t>(count, 3 + kMostPieces / op.w_[0]));
      op.points_ = ReadPoints(in, count);
      break;
    }
    case kStretchCopy: {
      // Source rectangle inside a source of sw x sh (kept for its shape).
      uint16_t sw = 1 + in.Byte() % 64, sh = 1 + in.Byte() % 64;
      op.w_[0] = sw;
      op.w_[1] = sh;
      // Two columns, then two rows, each pair in either order, so the rectangle may come reversed.
      // Draw passes them as 4, 6, 5, 7 to pair each column with a row.
      op.a_[4] = static_cast<int16_t>(in.Byte() % sw);
      op.a_[5] = static_cast<int16_t>(in.Byte() % sw);
      op.a_[6] = static_cast<int16_t>(in.Byte() % sh);
      op.a_[7] = static_cast<int16_t>(in.Byte() % sh);
      for (int i = 0; i < 4; ++i) op.a_[i] = in.Short();
      break;
    }
    case kPutPixel:
      op.a_[0] = in.Short();
      op.a_[1] = in.Short();
      break;
    case kLine:
      op.a_[0] = Inside(in.Short(), width);
      op.a_[1] = Inside(in.Short(), height);
      op.a_[2] = Inside(in.Short(), width);
      op.a_[3] = Inside(in.Short(), height);
      break;
    case kPutImage: {
      uint16_t w = 1 + in.Byte() % std::min<uint16_t>(width, 96);
      uint16_t h = 1 + in.Byte() % std::min<uint16_t>(height, 96);
      // The + 1 lets the image touch the far edge: width 100 and w 96 give columns 0 to 4.
      op.a_[0] = static_cast<int16_t>(in.Word() % (width - w + 1));
      op.a_[1] = static_cast<int16_t>(in.Word() % (height - h + 1));
      // The image block starts with width and height as little-endian words, followed by w x h
      // pixel bytes.
      op.bytes_ = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                   static_cast<uint8_t>(h >> 8)};
      for (uint32_t i = 0; i < uint32_t{w} * h; ++i) op.bytes_.push_back(in.Byte());
      break;
    }
    case kGetImage:
      // Even slots are columns and odd ones rows; the two corners may come in either order.
      for (int i = 0; i < 4; ++i) op.a_[i] = Inside(in.Short(), i % 2 == 0 ? width : height);
      break;
    case kPutSprite: {
      // Rows of runs that stay inside the surface from (x, y).
      uint16_t rows = 1 + in.Byte() % std::min<uint16_t>(height, 16);
      op.a_[0] = static_cast<int16_t>(in.Word() % width);
      op.a_[1] = static_cast<int16_t>(in.Word() % (height - rows + 1));
      // Eight zero bytes, then a table of one word per row. Its first entry is the table's size in
      // bytes, from which DrawSprite works out the row count. With at most 16 rows it is at most
      // 32, so its high byte is 0.
      op.bytes_.assign(8, 0);
      op.bytes_.push_back(static_cast<uint8_t>(2 * rows));
      op.bytes_.push_back(0);
      op.bytes_.resize(8 + 2 * rows, 0);
      for (uint16_t r = 0; r < rows; ++r) {
        uint32_t column = static_cast<uint16_t>(op.a_[0]);
        uint8_t runs = in.Byte() % 4;
        size_t count_at = op.bytes_.size();
        // Holds the place of the run count, which is known only after the loop, as the runs may
        // reach the right edge early.
        op.bytes_.push_back(0);
        uint8_t made = 0;
        for (uint8_t i = 0; i < runs && column < width; ++i) {
          // The skip stays below the room left, so at least one column remains for the count. At
          // column 90 of 100, a skip of 4 leaves a count of at most 6.
          uint32_t skip = in.Byte() % (width - column);
          uint32_t count = std::min<uint32_t>(in.Byte() % 40, width - column - skip);
          op.bytes_.push_back(static_cast<uint8_t>(skip));
          op.bytes_.push_back(static_cast<uint8_t>(skip >> 8));
          op.bytes_.push_back(static_cast<uint8_t>(count));
          op.bytes_.push_back(static_cast<uint8_t>(count >> 8));
          for (uint32_t k = 0; k < count; ++k) op.bytes_.push_back(in.Byte());
          column += skip + count;
          ++made;
        }
        // Reached by index, because the appends since may have moved the vector's storage.
        op.bytes_[count_at] = made;
      }
      break;
    }
    case kCopyRect: {
      uint16_t w = 1 + in.Byte() % std::min(width, kPatternSize);
      uint16_t h = 1 + in.Byte() % std::min(height, kPatternSize);
      op.a_[0] = static_cast<int16_t>(in.Word() % (width - w + 1));
      op.a_[1] = static_cast<int16_t>(in.Word() % (height - h + 1));
      // The same w and h have to fit both the surface and the pattern, so each position has its
      // own modulus.
      op.a_[2] = static_cast<int16_t>(in.Byte() % (kPatternSize - w + 1));
      op.a_[3] = static_cast<int16_t>(in.Byte() % (kPatternSize - h + 1));
      // The source corners are inclusive: column 10 with w 5 ends at 14.
      op.a_[4] = static_cast<int16_t>(op.a_[2] + w - 1);
      op.a_[5] = static_cast<int16_t>(op.a_[3] + h - 1);
      break;
    }
    case kFillCircle:
      for (int i = 0; i < 3; ++i) op.a_[i] = in.Short();
      break;
    case kEllipse:
    case kFillEllipse:
      for (int i = 0; i < 4; ++i) op.a_[i] = in.Short();
      break;
    case kFillAnyPolygon:
      op.rule_ = (in.Byte() & 1) != 0 ? graphics::FillRule::NonZero : graphics::FillRule::EvenOdd;
      op.points_ = ReadPoints(in, in.Byte() % kMostPoints);
      break;
    case kFloodFill: {
      // Mostly a seed on the surface; now and then anywhere.
      const bool anywhere = (in.Byte() & 3) == 0 || width == 0 || height == 0;
      op.a_[0] = in.Short();
      op.a_[1] = in.Short();
      // An empty surface counts as anywhere, which keeps a zero size away from Inside.
      if (!anywhere) {
        op.a_[0] = Inside(op.a_[0], width);
        op.a_[1] = Inside(op.a_[1], height);
      }
      break;
    }
    case kCopySurface:
    case kClear:
    case kFlipVertical:
    default: break;
  }
}

void Operation::CheckSourceUnchanged(const char* what) {
  const std::vector<uint8_t>& made = PatternAsMade();
  Pattern().Segment().CheckFence(what);
  // The comparison takes in the pattern's margins as well as its pixels.
  if (FirstDifference(Pattern().Segment().Bytes(), made.data(), made.size()) >= 0)
    Fail("%s changed its source", what);
}

const char* Operation::Name() const {
  // Indexed by kind_, so the order must follow the enum. kClippedKinds and kAllKinds share values
  // with kPutPixel and kFlipVertical and have no entry of their own.
  static const char* const names[] = {
      "HLine",          "VLine",       "ClipLine",    "FillRect",   "Rectangle",   "Polygon",
      "FillPolygon",    "Circle",      "Arc",         "QuadBezier", "CubicBezier", "BSpline",
      "StretchCopy",    "PutPixel",    "Line",        "PutImage",   "GetImage",    "PutSprite",
      "CopyRect",       "CopySurface", "Clear",       "FillCircle", "Ellipse",     "FillEllipse",
      "FillAnyPolygon", "FloodFill",   "FlipVertical"};
  return names[kind_];
}

void Operation::Draw(graphics::Surface& s) {
  const uint8_t c = colour_;
  const int16_t* a = a_;
  auto count = static_cast<uint16_t>(points_.size());
  switch (kind_) {
    case kHLine: s.HLine(a[0], a[1], a[2], c); break;
    case kVLine: s.VLine(a[0], a[1], a[2], c); break;
    case kClipLine: s.ClipLine(a[0], a[1], a[2], a[3], c); break;
    case kFillRect: s.FillRect(a[0], a[1], a[2], a[3], c); break;
    case kRectangle: s.Rectangle(a[0], a[1], a[2], a[3], c); break;
    case kPolygon: s.Polygon(count, points_.data(), c); break;
    case kFillPolygon: s.FillPolygon(count, points_.data(), c); break;
    case kCircle: s.Circle(a[0], a[1], a[2], c); break;
    case kArc: s.Arc(a[0], a[1], w_[0], w_[1], w_[2], c); break;
    case kQuadBezier: s.QuadBezier(a[0], a[1], a[2], a[3], a[4], a[5], w_[0], c); break;
    case kCubicBezier:
      s.CubicBezier(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], w_[0], c);
      break;
    case kBSpline: s.BSpline(count, points_.data(), w_[0], c); break;
    case kStretchCopy: {
      // A source of the shape read, its pixels taken from the pattern.
      graphics::Surface source;
      // The view's sizes are at most 64 each, so it lies within the pattern.
      source.SetView(Pattern().Surface(), 0, 0, w_[0], w_[1]);
      s.StretchCopy(a[0], a[1], a[2], a[3], source, a[4], a[6], a[5], a[7]);
      break;
    }
    case kPutPixel: s.PutPixel(a[0], a[1], c); break;
    case kLine: s.Line(a[0], a[1], a[2], a[3], c); break;
    case kPutImage: {
      Block image(bytes_);
      s.PutImage(a[0], a[1], image.Pointer());
      break;
    }
    case kGetImage: {
      // Corners are inclusive and unordered: columns 10 and 4 make a width of 7.
      uint32_t w = static_cast<uint16_t>(std::abs(a[2] - a[0]) + 1);
      uint32_t h = static_cast<uint16_t>(std::abs(a[3] - a[1]) + 1);
      Block image({}, 4 + w * h);
      s.GetImage(a[0], a[1], a[2], a[3], image.Pointer());
      // Copied out here because the block is freed at the end of this case.
      output_ = image.Bytes();
      break;
    }
    case kPutSprite: {
      Block sprite(bytes_);
      s.PutSprite(a[0], a[1], sprite.Pointer());
      break;
    }
    case kCopyRect: s.CopyRect(a[0], a[1], Pattern().Surface(), a[2], a[3], a[4], a[5]); break;
    case kCopySurface: s.CopySurface(Pattern().Surface()); break;
    case kClear: s.Clear(c); break;
    case kFillCircle: s.FillCircle(a[0], a[1], a[2], c); break;
    case kEllipse: s.Ellipse(a[0], a[1], a[2], a[3], c); break;
    case kFillEllipse: s.FillEllipse(a[0], a[1], a[2], a[3], c); break;
    case kFillAnyPolygon: s.FillAnyPolygon(count, points_.data(), rule_, c); break;
    case kFloodFill: s.FloodFill(a[0], a[1], c); break;
    case kFlipVertical: s.FlipVertical(); break;
    default: break;
  }
}

}  // namespace lifebench::fuzzing
