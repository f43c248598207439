// Fills, copies, scaled copies, images and the PCX codec side by side: the
// memory limit (memset or memcpy of the same bytes on host memory), the
// peers (SDL2's SDL_FillRect, SDL_BlitSurface and SDL_SoftStretch on INDEX8
// surfaces, pixman_fill and pixman's nearest-filter scaling on 8-bit images)
// and ours.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "comparison.h"
#include "figures.h"
#include "lifebench/graphics/surface/pcx_runs.h"
#include "our_side.h"
#include "peers.h"
#include "row_limits.h"

namespace lifebench {
namespace {

using comparison::Body;
using comparison::Group;
using comparison::Work;
using figures::Rect;
using figures::Size;

// One value for each side of the Clear group, so they all store the same byte. It fits in eight
// bits, which lets memset take it unchanged.
constexpr uint8_t kFill = 7;

// Pseudo-random bytes, the same for every side.
void Scribble(uint8_t* pixels, std::size_t count, uint32_t seed) {
  // The generator is built afresh from the seed on each call, so two calls with equal seed and
  // count give equal bytes. Groups rely on this: each side scribbles its own source with the
  // group's seed, and the results can then be compared byte for byte.
  figures::Generator g(seed);
  for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint8_t>(g.Between(0, 255));
}

// Counts pixels written rather than pixels covered: where rectangles overlap, the shared part is
// counted once for each of them, because each fill stores it again. Widening to double before
// multiplying keeps the product out of integer range limits.
double Area(const std::vector<Rect>& rects) {
  double bytes = 0;
  for (const Rect& r : rects) bytes += double(r.Width()) * r.Height();
  return bytes;
}

using row_limits::Bytes;

// --- Clear -----------------------------------------------------------------

void ClearGroup(Size size) {
  // Work holds the bytes one run of the body stores and the number of drawing calls it makes, here
  // a single call for the whole surface.
  Group(std::string("Clear"), size.Name(), Work{double(Bytes(size)), 1})
      .Limit("memset",
             [size](comparison::Setup&) -> Body {
               // Allocated while preparing, not in the returned body, so the timed part is the
               // memset alone. The lambda's copy of the shared pointer keeps the buffer alive for
               // as long as the body exists.
               auto buffer = std::make_shared<peers::HostBuffer>(Bytes(size));
               return [buffer] {
                 std::memset(buffer->data(), kFill, buffer->size());
                 // Nothing reads the buffer afterwards, so the compiler could drop the memset as a
                 // dead store. Letting the pointer escape and then clobbering memory forces the
                 // bytes to be written on each run.
                 benchmark::DoNotOptimize(buffer->data());
                 benchmark::ClobberMemory();
               };
             })
      .Peer("SDL_FillRect",
            [size](comparison::Setup&) -> Body {
              auto surface = std::make_shared<peers::Surface8>(size);
              return [surface] { SDL_FillRect(surface->get(), nullptr, kFill); };
            })
      .Peer("pixman_fill",
            [size](comparison::Setup&) -> Body {
              auto surface = std::make_shared<peers::Surface8>(size);
              return [surface, size] {
                // pixman_fill measures its stride in 32-bit words, while Pitch() is in bytes,
                // hence the division: a pitch of 320 bytes becomes 80 words. The pitch has to be a
                // multiple of four, or the rows would drift. The 8 is the bits per pixel.
                pixman_fill(reinterpret_cast<uint32_t*>(surface->Pixels()), surface->Pitch() / 4, 8,
                            0, 0, size.Width, size.Height, kFill);
              };
            })
      .Ours([size](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& s = boards->Add(state, size);
        // The body draws through s alone, but it also captures boards, since s is a reference
        // obtained from that object and has to stay valid between runs.
        return [boards, &s] { s.Clear(kFill); };
      });
}

// --- FillRect ----------------------------------------------------------------

void FillRectGroup(Size size, const std::string& case_name, std::vector<Rect> rects) {
  // The list moves into one shared, immutable vector that every side's closure holds, so all of
  // them draw the same rectangles in the same order.
  auto shared = std::make_shared<const std::vector<Rect>>(std::move(rects));
  // Each peer keeps its picture under this prefix followed by its own name, and our side passes
  // the same prefix to CompareWithPeers. The strings have to agree for the pictures to be matched.
  std::string group = "BM_FillRect/" + case_name;
  // The parameter rects has been moved from by now, so the area and the count must be read through
  // shared.
  Group comparison_group(std::string("FillRect"), case_name,
                         Work{Area(*shared), double(shared->size())});
  comparison_group.Limit("memset", row_limits::MemsetEachRow(size, shared))
      .Peer("SDL_FillRect",
            [size, shared, group](comparison::Setup&) -> Body {
              auto surface = std::make_shared<peers::Surface8>(size);
              auto body = [surface, shared] {
                for (std::size_t i = 0; i < shared->size(); ++i) {
                  const Rect& r = (*shared)[i];
                  // SDL takes a corner with a width and height, while our FillRect takes two
                  // inclusive corners, so the conversion happens here for each rectangle.
                  SDL_Rect sr{r.X1, r.Y1, r.Width(), r.Height()};
                  // The colour follows the rectangle's index, so where rectangles overlap the
                  // picture shows which was drawn last, and a side that drew them in another order
                  // would differ.
                  SDL_FillRect(surface->get(), &sr, figures::ColourOf(i));
                }
              };
              // One run before the timing starts puts the finished picture on the surface, which
              // KeepPicture then records. Later runs repeat the same fills in the same order and
              // end in the same picture.
              body();
              comparison::KeepPicture(group + "/SDL_FillRect", surface->Pixels(), surface->Pitch(),
                                      size.Height);
              return body;
            })
      .Peer("pixman_fill", [size, shared, group](comparison::Setup&) -> Body {
        auto surface = std::make_shared<peers::Surface8>(size);
        auto body = [surface, shared] {
          auto* bits = reinterpret_cast<uint32_t*>(surface->Pixels());
          // Converted once, outside the loop, because pixman_fill counts the stride in 32-bit
          // words and not in bytes.
          int stride = surface->Pitch() / 4;
          for (std::size_t i = 0; i < shared->size(); ++i) {
            const Rect& r = (*shared)[i];
            pixman_fill(bits, stride, 8, r.X1, r.Y1, r.Width(), r.Height(), figures::ColourOf(i));
          }
        };
        body();
        comparison::KeepPicture(group + "/pixman_fill", surface->Pixels(), surface->Pitch(),
                                size.Height);
        return body;
      });
  // Our side is added after the peers, whose set-ups keep the pictures that this one is checked
  // against.
  comparison_group.Ours([size, shared, group](comparison::Setup& state) -> Body {
    auto boards = std::make_shared<our_side::Boards>();
    graphics::Surface& s = boards->Add(state, size);
    auto body = [boards, &s, shared] {
      for (std::size_t i = 0; i < shared->size(); ++i) {
        const Rect& r = (*shared)[i];
        s.FillRect(r.X1, r.Y1, r.X2, r.Y2, figures::ColourOf(i));
      }
    };
    // The rectangles must be drawn before the comparison, which looks at what the surface holds at
    // that moment.
    body();
    our_side::CompareWithPeers(state, group, s, size);
    return body;
  });
}

// --- CopySurface -------------------------------------------------------------

// A pixman a8 image over page-aligned host pixels, scribbled with `seed`
// (0: left zero), for the copies' pixman_image_composite peer: PIXMAN_OP_SRC
// from a8 to a8 moves the bytes as they are.
struct PixmanImage {
  // Rows are packed, with the width itself as the stride. Pixman requires a stride that is a
  // multiple of four bytes, so the width must be one too; 320, for instance, is 80 words.
  PixmanImage(Size size, int seed) : Pixels(Bytes(size)), Image(size, Pixels.data(), size.Width) {
    if (seed != 0) Scribble(Pixels.data(), Pixels.size(), seed);
  }
  // Must stay declared before Image: members are initialised in declaration order, and Image is
  // given this buffer's address. Destruction runs the other way, so the image goes before the
  // pixels it refers to.
  peers::HostBuffer Pixels;
  peers::Image8 Image;
};

// Whole-surface copies from a source scribbled with seed 31 on every side. Preparation fills the
// source and leaves the body a single call, so neither allocation nor scribbling is timed.
void CopySurfaceGroup(Size size) {
  Group(std::string("CopySurface"), size.Name(), Work{double(Bytes(size)), 1})
      .Limit("memcpy",
             [size](comparison::Setup&) -> Body {
               auto from = std::make_shared<peers::HostBuffer>(Bytes(size));
               auto to = std::make_shared<peers::HostBuffer>(Bytes(size));
               Scribble(from->data(), from->size(), 31);
               return [from, to] {
                 std::memcpy(to->data(), from->data(), to->size());
                 benchmark::ClobberMemory();
               };
             })
      .Peer("SDL_BlitSurface",
            [size](comparison::Setup&) -> Body {
              auto from = std::make_shared<peers::Surface8>(size);
              auto to = std::make_shared<peers::Surface8>(size);
              // The bytes are written as one unbroken run of width times height, without regard to
              // the pitch. The picture therefore matches the other sides' row for row only while
              // the pitch equals the width.
              Scribble(from->Pixels(), Bytes(size), 31);
              // Null rectangles stand for the whole source and for the destination's top-left
              // corner.
              return [from, to] { SDL_BlitSurface(from->get(), nullptr, to->get(), nullptr); };
            })
      .Peer("pixman_composite",
            [size](comparison::Setup&) -> Body {
              auto from = std::make_shared<PixmanImage>(size, 31);
              auto to = std::make_shared<PixmanImage>(size, 0);
              return [from, to, size] {
                pixman_image_composite(PIXMAN_OP_SRC, from->Image.get(), nullptr, to->Image.get(),
                                       0, 0, 0, 0, 0, 0, size.Width, size.Height);
              };
            })
      .Ours([size](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& from = boards->Add(state, size);
        graphics::Surface& to = boards->Add(state, size);
        // Checked before the pixels are touched: if either board could not be set up, there may be
        // nothing to scribble on, and a null body is returned in place of a copy to time.
        if (state.error_occurred()) return nullptr;
        Scribble(our_side::Pixels(from), Bytes(size), 31);
        return [boards, &from, &to] { to.CopySurface(from); };
      });
}

// --- CopyRect ----------------------------------------------------------------

void CopyRectGroup(Size size, const std::string& case_name, std::vector<figures::Move> moves) {
  // Each move names a source rectangle and the top-left corner it goes to. All sides share the one
  // list, and because source and destination are separate surfaces, repeating the moves leaves the
  // source unchanged and gives the same result on every run.
  auto shared = std::make_shared<const std::vector<figures::Move>>(std::move(moves));
  double bytes = 0;
  for (const auto& m : *shared) bytes += double(m.From.Width()) * m.From.Height();
  std::string group = "BM_CopyRect/" + case_name;
  // MemcpyEachRow takes a callback to fill its source, used here to give the limit the same seed
  // 32 bytes as the other sides.
  Group(std::string("CopyRect"), case_name, Work{bytes, double(shared->size())})
      .Limit("memcpy", row_limits::MemcpyEachRow(
                           size, shared, [](uint8_t* p, std::size_t n) { Scribble(p, n, 32); }))
      .Peer("SDL_BlitSurface",
            [size, shared, group](comparison::Setup&) -> Body {
              auto from = std::make_shared<peers::Surface8>(size);
              auto to = std::make_shared<peers::Surface8>(size);
              Scribble(from->Pixels(), Bytes(size), 32);
              auto body = [from, to, shared] {
                for (const auto& m : *shared) {
                  SDL_Rect s{m.From.X1, m.From.Y1, m.From.Width(), m.From.Height()};
                  // SDL_BlitSurface writes the clipped rectangle back into its destination
                  // argument, so this one is built anew for each move. Its width and height are
                  // ignored on input; the source rectangle sets the size.
                  SDL_Rect d{m.ToX, m.ToY, m.From.Width(), m.From.Height()};
                  SDL_BlitSurface(from->get(), &s, to->get(), &d);
                }
              };
              body();
              comparison::KeepPicture(group + "/SDL_BlitSurface", to->Pixels(), to->Pitch(),
                                      size.Height);
              return body;
            })
      .Peer("pixman_composite",
            [size, shared, group](comparison::Setup&) -> Body {
              auto from = std::make_shared<PixmanImage>(size, 32);
              // Seed 0 skips the scribble, so pixels that no move reaches stay zero in the kept
              // picture.
              auto to = std::make_shared<PixmanImage>(size, 0);
              auto body = [from, to, shared] {
                // The pair of zeros between the source and destination positions is the mask's
                // position, which has no effect with a null mask.
                for (const auto& m : *shared)
                  pixman_image_composite(PIXMAN_OP_SRC, from->Image.get(), nullptr, to->Image.get(),
                                         m.From.X1, m.From.Y1, 0, 0, m.ToX, m.ToY,
                                         static_cast<uint16_t>(m.From.Width()),
                                         static_cast<uint16_t>(m.From.Height()));
              };
              body();
              comparison::KeepPicture(group + "/pixman_composite", to->Pixels.data(), size.Width,
                                      size.Height);
              return body;
            })
      .Ours([size, shared, group](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& from = boards->Add(state, size);
        graphics::Surface& to = boards->Add(state, size);
        if (state.error_occurred()) return nullptr;
        Scribble(our_side::Pixels(from), Bytes(size), 32);
        auto body = [boards, &from, &to, shared] {
          for (const auto& m : *shared)
            to.CopyRect(m.ToX, m.ToY, from, m.From.X1, m.From.Y1, m.From.X2, m.From.Y2);
        };
        // Makes all the moves once so that the destination holds the complete picture when it is
        // compared with the peers'.
        body();
        our_side::CompareWithPeers(state, group, to, size);
        return body;
      });
}

// --- StretchCopy -------------------------------------------------------------

// The whole destination receives the source's top-left `from` pixels, scaled.
void StretchCopyGroup(Size from, Size to, Size source_surface) {
  // Three sizes matter: the rectangle read, the destination it fills, and the surface it is read
  // from. The last may be larger than the first, so that the source rows are then not contiguous.
  // Only the first two appear in the case name.
  std::string case_name = from.Name() + "_to_" + to.Name();
  std::string group = "BM_StretchCopy/" + case_name;
  // Work is counted in destination bytes, whatever the size of the source, and the memcpy limit
  // likewise moves one destination's worth without scaling.
  Group(std::string("StretchCopy"), case_name, Work{double(Bytes(to)), 1})
      .Limit("memcpy",
             [to](comparison::Setup&) -> Body {
               auto a = std::make_shared<peers::HostBuffer>(Bytes(to));
               auto b = std::make_shared<peers::HostBuffer>(Bytes(to));
               Scribble(a->data(), a->size(), 33);
               return [a, b] {
                 std::memcpy(b->data(), a->data(), b->size());
                 benchmark::ClobberMemory();
               };
             })
      .Peer("SDL_SoftStretch",
            [from, to, source_surface, group](comparison::Setup& state) -> Body {
              auto s = std::make_shared<peers::Surface8>(source_surface);
              auto d = std::make_shared<peers::Surface8>(to);
              Scribble(s->Pixels(), Bytes(source_surface), 33);
              auto body = [s, d, from] {
                SDL_Rect sr{0, 0, from.Width, from.Height};
                return SDL_SoftStretch(s->get(), &sr, d->get(), nullptr);
              };
              // This run both draws the picture to keep and tests whether SDL accepts the stretch:
              // SDL_SoftStretch returns 0 on success. On refusal the error text is reported and no
              // body is returned, so a failing call is not timed.
              if (body() != 0) {
                state.SkipWithError((std::string("refused: ") + SDL_GetError()).c_str());
                return nullptr;
              }
              comparison::KeepPicture(group + "/SDL_SoftStretch", d->Pixels(), d->Pitch(),
                                      to.Height);
              // The inner lambda hands back SDL's status, and passing it to DoNotOptimize counts
              // as a use of it, in a wrapper that matches the Body signature.
              return [body] { benchmark::DoNotOptimize(body()); };
            })
      .Peer("pixman_nearest",
            [from, to, source_surface, group](comparison::Setup&) -> Body {
              auto s = std::make_shared<peers::Surface8>(source_surface);
              auto d = std::make_shared<peers::Surface8>(to);
              Scribble(s->Pixels(), Bytes(source_surface), 33);
              // The source image covers only the rectangle read, so pixman never
              // samples beyond it.
              auto src = std::make_shared<peers::Image8>(from, s->Pixels(), s->Pitch());
              auto dst = std::make_shared<peers::Image8>(to, d->Pixels(), d->Pitch());
              // Scale with the same 16.16 steps as ours, shifted so that pixman's
              // sample point (destination pixel centre, less one unit) falls on the
              // source column ours reads: (k + 1/2) step + t - e = k step.
              pixman_fixed_t step_x = pixman_int_to_fixed(from.Width) / to.Width;
              // Integer division rounds the step down, so the accumulated position cannot run past
              // the source's end: 200 rows stretched to 480 give 13107200 / 480 = 27306. In 16.16
              // form the source size has to stay below 32768.
              pixman_fixed_t step_y = pixman_int_to_fixed(from.Height) / to.Height;
              // For 160 columns widened to 320, the step is 32768 and the shift is 1 - 16384 =
              // -16383. Destination column 3 has its centre at 114688; adding the shift gives
              // 98305, and less one unit 98304, which is 1.5, so source column 1 is read.
              pixman_transform_t t = {{{step_x, 0, pixman_fixed_e - step_x / 2},
                                       {0, step_y, pixman_fixed_e - step_y / 2},
                                       {0, 0, pixman_fixed_1}}};
              // Pixman's transform maps destination positions back to source positions, which is
              // why the steps are source size over destination size and not the reverse.
              pixman_image_set_transform(src->get(), &t);
              pixman_image_set_filter(src->get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
              // The body does not name s and d, yet it captures them because src and dst were
              // built over their pixels, which must live as long as the images do.
              auto body = [s, d, src, dst, to] {
                pixman_image_composite(PIXMAN_OP_SRC, src->get(), nullptr, dst->get(), 0, 0, 0, 0,
                                       0, 0, to.Width, to.Height);
              };
              body();
              comparison::KeepPicture(group + "/pixman_nearest", d->Pixels(), d->Pitch(),
                                      to.Height);
              return body;
            })
      .Ours([from, to, source_surface, group](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& s = boards->Add(state, source_surface);
        graphics::Surface& d = boards->Add(state, to);
        if (state.error_occurred()) return nullptr;
        Scribble(our_side::Pixels(s), Bytes(source_surface), 33);
        auto body = [boards, &s, &d, from, to] {
          // Both rectangles are given by inclusive corners, the destination first and the source
          // after the surface it is read from, hence the width and height less one.
          d.StretchCopy(
              0, 0, static_cast<int16_t>(to.Width - 1), static_cast<int16_t>(to.Height - 1), s, 0,
              0, static_cast<int16_t>(from.Width - 1), static_cast<int16_t>(from.Height - 1));
        };
        body();
        our_side::CompareWithPeers(state, group, d, to);
        return body;
      });
}

// --- PCX run-length codec ------------------------------------------------------

// A picture worth encoding: large rectangles of a few colours (long runs),
// or a random Life board (cells 0 and 1, short runs).
std::shared_ptr<peers::HostBuffer> PcxPicture(Size size, bool board) {
  // The generator has a fixed seed, so repeated calls with the same arguments produce the same
  // picture.
  auto p = std::make_shared<peers::HostBuffer>(Bytes(size));
  figures::Generator g(34);
  if (board) {
    // The comparison yields 0 or 1, which is stored directly as the cell: a draw of 0 gives a 1
    // and every other draw a 0.
    for (std::size_t i = 0; i < p->size(); ++i) p->data()[i] = g.Between(0, 3) == 0;
  } else {
    auto rects = figures::LargeRects(size);
    // Later rectangles paint over earlier ones, and rows run up to and including Y2. Widening the
    // width to size_t before multiplying by y keeps the row offset from being computed in a
    // narrower type.
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (int y = rects[i].Y1; y <= rects[i].Y2; ++y)
        std::memset(p->data() + std::size_t{size.Width} * y + rects[i].X1, figures::ColourOf(i),
                    static_cast<std::size_t>(rects[i].Width()));
  }
  return p;
}

void PcxGroups(Size size, bool board) {
  std::string case_name = size.Name() + (board ? "_board" : "_picture");
  auto picture = PcxPicture(size, board);
  auto bytes = static_cast<uint32_t>(Bytes(size));
  // Shared by the packing and the unpacking group: both are measured against copying the unencoded
  // pixels, however long the encoding turns out to be.
  auto limit = [size, picture](comparison::Setup&) -> Body {
    auto to = std::make_shared<peers::HostBuffer>(Bytes(size));
    return [picture, to] {
      std::memcpy(to->data(), picture->data(), to->size());
      benchmark::ClobberMemory();
    };
  };
  // The picture in a flat block, and room for its encoding (at most two
  // bytes a pixel).
  auto load = [picture, bytes](comparison::Setup& state, our_side::Boards& boards,
                               uint16_t& packed) {
    // Returns the block with the plain pixels and passes the second one back through packed. After
    // a failed allocation it still returns a value, so callers must test state before using either
    // block.
    uint16_t plain = boards.Block(state, bytes);
    // In PCX a byte with its top two bits set announces a run, so a lone pixel of 192 or more has
    // to be written as a run of one, in two bytes. 64000 such pixels would need 128000.
    packed = boards.Block(state, 2 * bytes);
    if (state.error_occurred()) return plain;
    std::memcpy(machine::cpu::WriteRange(plain, 0, bytes), picture->data(), bytes);
    return plain;
  };
  Group(std::string("PackPcxRuns"), case_name, Work{double(bytes), 1})
      .Limit("memcpy", limit)
      .Ours([load, bytes](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        uint16_t packed = 0;
        uint16_t plain = load(state, *boards, packed);
        if (state.error_occurred()) return nullptr;
        return [boards, plain, packed, bytes] {
          uint16_t length = 0;
          graphics::PackPcxRuns(plain, 0, packed, 0, bytes, length);
          // Using the length keeps the result of the packing observable, so the call cannot be
          // treated as having no effect.
          benchmark::DoNotOptimize(length);
        };
      });
  Group(std::string("UnpackPcxRuns"), case_name, Work{double(bytes), 1})
      .Limit("memcpy", limit)
      .Ours([load, bytes, picture](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        uint16_t packed = 0;
        uint16_t plain = load(state, *boards, packed);
        if (state.error_occurred()) return nullptr;
        uint16_t length = 0;
        // Packing happens once during preparation, so that the timed body decodes a ready stream
        // and its cost contains no encoding.
        graphics::PackPcxRuns(plain, 0, packed, 0, bytes, length);
        // A separate block receives the decoded pixels, so the check below cannot succeed merely
        // because the original was still in place. This is a further allocation after load, hence
        // the second error test.
        uint16_t out = boards->Block(state, bytes);
        if (state.error_occurred()) return nullptr;
        auto body = [boards, packed, out, bytes] {
          uint16_t consumed = 0;
          graphics::UnpackPcxRuns(packed, 0, out, 0, bytes, consumed);
          benchmark::DoNotOptimize(consumed);
        };
        body();
        // The counter is 1 when the decoded block equals the original picture in every byte and 0
        // otherwise. It needs the run just above, which fills the output block.
        state.counters["round_trip"] =
            std::memcmp(machine::cpu::ReadRange(out, 0, bytes), picture->data(), bytes) == 0;
        return body;
      });
}

// --- PutImage and GetImage ---------------------------------------------------

void ImageGroups(Size size) {
  auto limit = [size](comparison::Setup&) -> Body {
    auto a = std::make_shared<peers::HostBuffer>(Bytes(size));
    auto b = std::make_shared<peers::HostBuffer>(Bytes(size));
    Scribble(a->data(), a->size(), 36);
    return [a, b] {
      std::memcpy(b->data(), a->data(), b->size());
      benchmark::ClobberMemory();
    };
  };
  auto bytes = static_cast<uint32_t>(Bytes(size));
  // A surface and an image block of its size.
  auto prepare = [size, bytes](comparison::Setup& state, our_side::Boards& boards,
                               graphics::Surface*& s) {
    // The surface is handed back through a reference to a pointer because the block is already the
    // return value. The pointer is good for as long as boards exists, so the bodies below capture
    // both.
    s = &boards.Add(state, size);
    // An image is two 16-bit words, width then height, followed by the pixels: 320x200 takes 4 +
    // 64000 = 64004 bytes.
    uint16_t block = boards.Block(state, 4 + bytes);
    if (state.error_occurred()) return block;
    // PutImage is given just a position and a pointer, so the picture's size has to be in the
    // block before the first call.
    machine::cpu::Write16(block, 0, size.Width);
    machine::cpu::Write16(block, 2, size.Height);
    Scribble(machine::cpu::WriteRange(block, 4, bytes), bytes, 36);
    return block;
  };
  Group(std::string("PutImage"), size.Name(), Work{double(bytes), 1})
      .Limit("memcpy", limit)
      .Ours([prepare](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface* s = nullptr;
        uint16_t block = prepare(state, *boards, s);
        if (state.error_occurred()) return nullptr;
        return [boards, s, block] { s->PutImage(0, 0, graphics::FlatPointer{0, block}); };
      });
  Group(std::string("GetImage"), size.Name(), Work{double(bytes), 1})
      .Limit("memcpy", limit)
      .Ours([prepare, size](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface* s = nullptr;
        uint16_t block = prepare(state, *boards, s);
        if (state.error_occurred()) return nullptr;
        return [boards, s, block, size] {
          // The corners are inclusive, so this reads the whole surface, and the block prepared for
          // that size has room for the header and every pixel.
          s->GetImage(0, 0, static_cast<int16_t>(size.Width - 1),
                      static_cast<int16_t>(size.Height - 1), graphics::FlatPointer{0, block});
        };
      });
}

// Initialising this constant runs the lambda at program start-up, which is what adds the groups.
// The value itself is not read, hence the attribute, and the return is there to give the
// initialiser something to store.
[[maybe_unused]] const bool registered = [] {
  for (Size size : {figures::kSmall, figures::kLarge}) ClearGroup(size);
  for (Size size : {figures::kSmall, figures::kLarge})
    FillRectGroup(size, size.Name(), figures::LargeRects(size));
  // Small rectangles shift the cost from the bytes stored to the calls themselves, which the
  // whole-screen cases above hardly show.
  FillRectGroup(figures::kSmall, "small_rects", figures::SmallRects(figures::kSmall));
  for (Size size : {figures::kSmall, figures::kLarge}) CopySurfaceGroup(size);
  for (Size size : {figures::kSmall, figures::kLarge})
    CopyRectGroup(size, size.Name(), figures::Moves(figures::LargeRects(size), size, 13));
  CopyRectGroup(figures::kSmall, "small_rects",
                figures::Moves(figures::SmallRects(figures::kSmall), figures::kSmall, 14));
  // This case reads a 160x100 corner of a larger surface, so source rows are spaced wider than the
  // part read. The next two use whole surfaces, the last with the sizes of the second exchanged.
  StretchCopyGroup({160, 100}, figures::kSmall, figures::kSmall);
  StretchCopyGroup(figures::kSmall, figures::kLarge, figures::kSmall);
  StretchCopyGroup(figures::kLarge, figures::kSmall, figures::kLarge);
  for (Size size : {figures::kSmall, figures::kLarge}) ImageGroups(size);
  // The flag picks the picture: the small size is encoded from the Life board with its short runs,
  // the large one from rectangles with long runs.
  PcxGroups(figures::kSmall, true);
  PcxGroups(figures::kLarge, false);
  return true;
}();

}  // namespace
}  // namespace lifebench
