/// @file
/// A drawing surface of one byte per pixel in flat memory, the base class of
/// the graphics library.
///
/// Coordinates are signed 16-bit, x to the right and y downward from (0, 0)
/// at the top left; a rectangle is given by two corners, both inclusive.
/// Colours are palette indices 0 to 255. Pixel (x, y) lies at
/// BaseOffset + RowOffset[y] + x in the segment of Selector. Every drawing
/// operation is virtual, so code written against Surface draws on an
/// off-screen board and on the screen (ScreenSurface) alike.
///
/// Calls that obtain memory (Allocate) need a machine::Machine; drawing reads
/// and writes pixel memory through the surface's selector, checked against its
/// limit, so a surface is only used while its machine lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lifebench/graphics/draw/point.h"
#include "lifebench/pmode/flat_pointer.h"

namespace lifebench::graphics {

using pmode::FlatPointer;

/// What GetPixel() returns for a position outside the surface.
inline constexpr uint16_t OutsideColour = 0;

/// Rows in RowOffset: the most rows any surface can have.
inline constexpr int kMaxRows = 1200;

/// Clips the columns (or rows) `first` to `last`, `first` <= `last`, of a
/// span to 0 .. `max`; false when none of them is left.
inline bool ClipSpan(int16_t& first, int16_t& last, int16_t max) {
  if (first < 0) {
    if (last < 0) return false;
    first = 0;
  }
  if (last > max) {
    if (first > max) return false;
    last = max;
  }
  return true;
}

/// Which pixels FillAnyPolygon() counts as inside a polygon whose outline
/// crosses itself or winds round a point more than once.
enum class FillRule : uint8_t {
  EvenOdd,  ///< inside where a ray crosses the outline an odd number of times
  NonZero   ///< inside where the outline winds round the point at least once
};

/// The values of Surface::MemoryKind.
enum MemoryKinds : uint8_t {
  kNoMemory = 0,       ///< no pixel memory yet
  kOwnedMemory = 1,    ///< a block of its own from Allocate(); Done() frees it
  kBorrowedMemory = 2  ///< video memory or another surface's (a view); never freed here
};

/// A rectangular drawing area of one byte per pixel.
///
/// Life cycle: Init() (the constructor runs it), then Allocate() or
/// SetView() (or a ScreenSurface's mode setting), then drawing, then Done().
/// Drawing on a surface without pixel memory is outside the contract.
///
/// Clipping: PutPixel, GetPixel, HLine, VLine, FillRect, Rectangle, ClipLine,
/// Polygon, FillPolygon, FillAnyPolygon, Circle, FillCircle, Ellipse,
/// FillEllipse, Arc, FloodFill and the curves draw only on the surface, for
/// any coordinates. PutImage, GetImage, PutSprite, Line, CopyRect and
/// StretchCopy's source leave their bounds to the caller; past them they
/// write nothing outside the selector's segment (an access past its limit
/// stops the program with run-time error 216).
class Surface {
 public:
  /// Runs Init().
  Surface() { Init(); }
  /// Not copyable: two objects would free one pixel block.
  /// @{
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  /// @}

  /// Constructor in the object model's sense: no memory, Selector and
  /// BaseOffset 0, every RowOffset 0. May be run again on an object in
  /// static storage.
  void Init();
  /// Destructor in the object model's sense: frees the pixel block when the
  /// surface owns one (MemoryKind 1); borrowed memory is left alone. The
  /// object's own storage stays the caller's.
  void Done();

  /// Gives the surface a zero-filled block of its own, `width` x `height`
  /// pixels. False when it already owns memory, lies on VideoSelector,
  /// `height` exceeds 1200 or no memory is left; the surface is then
  /// unchanged. Needs the machine.
  bool Allocate(uint16_t width, uint16_t height);

  /// Sets pixel (x, y); a position off the surface is skipped.
  virtual void PutPixel(int16_t x, int16_t y, uint8_t colour);
  /// Pixel (x, y), or OutsideColour off the surface.
  virtual uint8_t GetPixel(int16_t x, int16_t y);
  /// Copies an image block with its top left at (x, y); not clipped.
  ///
  /// An image block, little-endian: width (16-bit), height (16-bit), then
  /// width x height pixel bytes, rows top down, each left to right, with no
  /// gap between rows. Its height must be at least 1.
  virtual void PutImage(int16_t x, int16_t y, FlatPointer image);
  /// Copies the rectangle with corners (x1, y1) and (x2, y2), in either
  /// order, into an image block (see PutImage()); not clipped. The block
  /// needs 4 + width x height bytes.
  virtual void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FlatPointer image);
  /// Draws a sprite with its top left at (x, y); not clipped. Its gaps are
  /// transparent.
  ///
  /// A sprite block, little-endian: an 8-byte header (not read); a row table
  /// whose first 16-bit entry N is the table's size in bytes (N / 2 rows; the
  /// other entries are not read); then one record per row, top row first:
  /// a run count (byte), then that many runs of skip (16-bit: pixels to move
  /// right, from the row's start for the first run, from the end of the
  /// previous run for the others), count (16-bit) and count pixel bytes.
  virtual void PutSprite(int16_t x, int16_t y, FlatPointer sprite);
  /// Fills the rectangle with corners (x1, y1) and (x2, y2), in either
  /// order, both inclusive; clipped to the surface.
  virtual void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  /// Fills the surface, MaxX + 1 by MaxY + 1 pixels (a view: exactly its
  /// rectangle).
  virtual void Clear(uint8_t colour);
  /// Draws row y from column x1 to x2, in either order, both inclusive;
  /// clipped to the surface.
  virtual void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour);
  /// Draws column x from row y1 to y2, in either order, both inclusive;
  /// clipped to the surface.
  virtual void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour);
  /// Draws a straight line with both end points, max(|dx|, |dy|) + 1
  /// pixels. Not clipped: both ends must lie on the surface (ClipLine() is
  /// the clipped form).
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  /// Copies the overlap of `source` and this surface at their top-left
  /// corners. A source without pixel memory copies nothing; a source in
  /// the VGA window must be a ScreenSurface.
  virtual void CopySurface(Surface& source);
  /// Copies the rectangle (x1, y1)-(x2, y2) of `source`, x1 <= x2 and
  /// y1 <= y2, so that its top left lands at (dest_x, dest_y). Neither
  /// sorted nor clipped: both rectangles must lie on their surfaces.
  virtual void CopyRect(int16_t dest_x, int16_t dest_y, Surface& source, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2);
  /// Scales the rectangle (sx1, sy1)-(sx2, sy2) of `source` onto the
  /// rectangle (x1, y1)-(x2, y2) of this surface, each pair in either order,
  /// by nearest pixel (truncating 16.16 steps). The destination is clipped;
  /// the source rectangle must lie on `source`, which is read directly, not
  /// through its bank switching.
  virtual void StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface& source,
                           int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2);
  /// Draws a circle of radius `r` about (x, y); clipped. Radius 0 sets the
  /// centre, a negative radius draws nothing.
  virtual void Circle(int16_t x, int16_t y, int16_t r, uint8_t colour);
  /// Draws the part of a circle between two angles; clipped. Angles are
  /// whole degrees measured from straight up (0: (x, y - r)), increasing
  /// towards the left (90: (x - r, y), 180: straight down), so on the screen
  /// the arc runs counter-clockwise. Each angle is taken mod 361; the arc
  /// runs from the smaller to the larger, both inclusive, never across 0.
  /// Radius 0 sets the centre.
  virtual void Arc(int16_t x, int16_t y, uint16_t r, uint16_t start_angle, uint16_t end_angle,
                   uint8_t colour);
  /// Draws the quadratic curve from (x0, y0) to (x2, y2) that passes
  /// through (xm, ym) halfway, as `segments` straight pieces (2 to 128);
  /// clipped.
  virtual void QuadBezier(int16_t x0, int16_t y0, int16_t xm, int16_t ym, int16_t x2, int16_t y2,
                          uint16_t segments, uint8_t colour);
  /// Draws the uniform cubic B-spline over `count` control points (4 to
  /// 16383), `segments` straight pieces per span; clipped. The curve does
  /// not pass through the first and last points. Nothing for a `segments`
  /// of 0 or from 32768 on.
  virtual void BSpline(uint16_t count, const Point* points, uint16_t segments, uint8_t colour);
  /// Draws the cubic Bezier curve with control points (x0, y0) to
  /// (x3, y3) as `segments` straight pieces (at most 128; none for 0);
  /// clipped.
  virtual void CubicBezier(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t x3, int16_t y3, uint16_t segments, uint8_t colour);
  /// Draws the closed outline through `count` points, the last joined to
  /// the first; clipped. One point draws a pixel, two one segment.
  virtual void Polygon(uint16_t count, const Point* points, uint8_t colour);
  /// Fills the convex polygon through `count` points; clipped. Each row is
  /// filled between the two chains of edges from the top vertex down to the
  /// bottom one, so a concave polygon does not fill as outlined. Needs
  /// graphics::Startup() (its edge table).
  virtual void FillPolygon(uint16_t count, const Point* points, uint8_t colour);
  /// Draws the outline of the rectangle with corners (x1, y1) and (x2, y2),
  /// in either order, both inclusive; clipped.
  virtual void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  /// Draws the part of the line from (x1, y1) to (x2, y2), both ends
  /// included, that lies on the surface; any 16-bit end points.
  virtual void ClipLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  /// Makes this surface a view of the `width` x `height` rectangle of
  /// `source` whose top left is (x, y): (0, 0) of the view is that pixel,
  /// and clipping clips to the rectangle. The view borrows the memory:
  /// `source` must keep it while the view is drawn on. A surface that owns
  /// a block is left unchanged. `height` is lowered to 1200; the rectangle
  /// must lie in `source`'s memory and both sizes be at least 1.
  virtual void SetView(Surface& source, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
  /// Fills the circle of radius `r` about (x, y); clipped. Covers exactly
  /// the rows Circle() draws, each from its leftmost to its rightmost point
  /// on that row. A negative radius draws nothing.
  virtual void FillCircle(int16_t x, int16_t y, int16_t r, uint8_t colour);
  /// Draws the outline of the axis-aligned ellipse about (x, y) with
  /// horizontal radius `rx` and vertical radius `ry`; clipped. With equal
  /// radii it plots exactly Circle()'s points. Otherwise each quarter is
  /// walked one pixel at a time from (x + rx, y) towards (x, y + ry),
  /// stepping across, along or both by the sign of the ellipse's equation
  /// ry^2 X^2 + rx^2 Y^2 - rx^2 ry^2 at the candidate points, so the outline is
  /// 8-connected and every point lies within a pixel of the true ellipse; a
  /// zero radius draws a straight line of 2 x the other radius + 1 pixels.
  /// A negative radius draws nothing. Points wrap at the ends of the 16-bit
  /// range as Circle()'s do.
  virtual void Ellipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t colour);
  /// Fills the ellipse that Ellipse() outlines: exactly its rows, each from
  /// its leftmost to its rightmost point on that row; clipped. The spans
  /// are taken in full precision, not wrapped.
  virtual void FillEllipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t colour);
  /// Fills the polygon through `count` points, the last joined to the
  /// first, of any shape (concave, self-intersecting) by `rule`; clipped.
  ///
  /// Pixel rule: pixel (px, py) is filled when the point (px, py) itself,
  /// the pixel's centre in vertex coordinates, lies inside. An edge from
  /// (x0, y0) to (x1, y1) counts for the rows y with min(y0, y1) <= y <
  /// max(y0, y1), and a pixel whose centre lies exactly on an edge belongs
  /// to the side on its right. So a centre on a left or top edge is
  /// inside, one on a right or bottom edge outside: the square with corners
  /// (10, 10) and (20, 20) fills columns and rows 10 to 19, and polygons
  /// that share an edge fill each of its pixels once. Horizontal edges and
  /// polygons of fewer than three points fill nothing. Works in host memory
  /// in proportion to `count`; unlike FillPolygon() it needs no edge table.
  virtual void FillAnyPolygon(uint16_t count, const Point* points, FillRule rule, uint8_t colour);
  /// Fills the 4-connected area of pixels of the colour at (x, y) with
  /// `colour`: each pixel of that colour reached from (x, y) by steps left,
  /// right, up or down. Nothing when (x, y) lies off the surface or already
  /// has `colour`. Works span by span on an explicit stack in host memory,
  /// at most three entries for each span it fills; no recursion. Ends after
  /// drawing as many pixels as the surface has, even on a surface whose
  /// reads do not show its writes.
  virtual void FloodFill(int16_t x, int16_t y, uint8_t colour);
  // After the operations, so their table order stays; lets rtl::Dispose and
  // a smart pointer destroy a derived surface through a Surface pointer.
  virtual ~Surface() = default;

  /// Mirrors every row left to right in place.
  void FlipHorizontal();
  /// Mirrors the surface top to bottom in place: row i changes place with
  /// row MaxY - i.
  void FlipVertical();
  /// Decodes a run-length image block into the pixel memory, from
  /// BaseOffset up to the absolute offset a x b in the surface's segment
  /// (not a x b bytes past BaseOffset). The block holds the four codes of
  /// UnpackRuns() at offsets 8 to 11 (long byte, short byte, long word,
  /// short word run) and the token stream from offset 598 (256h).
  void UnpackImage(uint16_t source_selector, uint32_t source_offset, uint16_t a, uint16_t b);

  /// Draws `text` (UTF-8) in the built-in 8 x 8 font (draw/font.h), one
  /// line, the top left of its first cell at (x, y); clipped, for any
  /// 16-bit position. The i-th character's cell has its top left at
  /// (x + 8 i, y), reckoned without wrapping; each set pixel of its glyph
  /// takes `colour` and every other pixel is left as it was (a transparent
  /// background). A character the font lacks, and each byte of malformed
  /// UTF-8, draws a hollow box. Drawn span by span through HLine().
  void DrawText(int16_t x, int16_t y, std::string_view text, uint8_t colour);
  /// Width in pixels of DrawText()'s `text`: 8 per character.
  static size_t TextWidth(std::string_view text);

  /// True when (x, y) lies on the surface; negative coordinates never do.
  bool Contains(int16_t x, int16_t y) const {
    return static_cast<uint16_t>(x) <= MaxX && static_cast<uint16_t>(y) <= MaxY;
  }
  /// Offset of (x, y) in the segment of Selector.
  uint32_t AddressOf(int16_t x, int16_t y) const {
    return BaseOffset + RowOffset[static_cast<uint16_t>(y)] + static_cast<uint16_t>(x);
  }

  /// Bytes from a pixel to the one below it (the width, or a screen's or a
  /// viewed surface's pitch).
  uint16_t BytesPerRow;
  /// Rows of the memory addressed (a view: its source's).
  uint16_t Height;
  /// Largest column: width - 1.
  int16_t MaxX;
  /// Largest row: height - 1.
  int16_t MaxY;
  /// Offset of each row from BaseOffset: i x BytesPerRow.
  uint32_t RowOffset[kMaxRows];
  /// Red, green, blue (0 to 63) of each colour: the screen's copy of the
  /// DAC's table (ScreenSurface::LoadPalette(), SetPaletteEntry()).
  uint8_t Palette[256][3];
  /// One of MemoryKinds.
  uint8_t MemoryKind;
  /// The selector of the pixel memory; 0 for none.
  uint16_t Selector;
  /// Offset of pixel (0, 0) in the segment of Selector.
  uint32_t BaseOffset;
};

}  // namespace lifebench::graphics
