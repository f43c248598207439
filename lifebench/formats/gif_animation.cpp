#include "lifebench/formats/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace lifebench::formats {
namespace {

int Append(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

struct MapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The first `entries` colours of the palette as a GIF colour table.
std::unique_ptr<ColorMapObject, MapFreer> MakeMap(const std::array<uint8_t, 768>& palette,
                                                  int entries) {
  std::vector<GifColorType> colours(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i)
    colours[i] = {palette[i * 3u], palette[i * 3u + 1], palette[i * 3u + 2]};
  return std::unique_ptr<ColorMapObject, MapFreer>(GifMakeMapObject(entries, colours.data()));
}

struct Box {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive; empty when Right < Left
  bool Empty() const { return Right < Left; }
};

// The smallest box holding every pixel that differs between the two pictures.
Box Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height) {
  Box box{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    const uint8_t* ra = &a[static_cast<size_t>(y) * width];
    const uint8_t* rb = &b[static_cast<size_t>(y) * width];
    if (std::memcmp(ra, rb, static_cast<size_t>(width)) == 0) continue;
    int first = 0, last = width - 1;
    while (ra[first] == rb[first]) ++first;
    while (ra[last] == rb[last]) --last;
    box = {std::min(box.Left, first), std::min(box.Top, y), std::max(box.Right, last), y};
  }
  return box;
}

}  // namespace

// giflib's writer; closing it writes the trailer.
struct GifAnimation::Writer {
  GifFileType* Gif = nullptr;
  ~Writer() {
    int error = 0;
    if (Gif) EGifCloseFile(Gif, &error);
  }
};

GifAnimation::GifAnimation() = default;
GifAnimation::~GifAnimation() = default;

bool GifAnimation::Add(const IndexedImage& image, uint32_t at_cs) {
  if (frames_ == 0 && !waiting_) {
    width_ = image.Width;
    height_ = image.Height;
  } else if (image.Width != width_ || image.Height != height_) {
    return false;
  }
  if (waiting_ && image.Palette == shown_palette_ &&
      std::equal(image.Pixels.begin(), image.Pixels.end(), shown_.begin()))
    return true;
  const uint32_t since = at_cs > waiting_since_cs_ ? at_cs - waiting_since_cs_ : 0;
  if (waiting_ && since >= kShortestDelayCs) {
    if (!Write(since)) return false;
    waiting_since_cs_ = at_cs;
  } else if (!waiting_) {
    waiting_since_cs_ = at_cs;
  }
  // A picture sooner than the shortest delay replaces the one waiting.
  shown_.assign(image.Pixels.begin(), image.Pixels.end());
  shown_palette_ = image.Palette;
  waiting_ = true;
  return true;
}

// The header: the screen, the global colour table (the first picture's whole
// palette) and the extension that loops the animation for ever.
bool GifAnimation::Start() {
  int error = 0;
  writer_ = std::make_unique<Writer>();
  writer_->Gif = EGifOpen(&file_, Append, &error);
  if (writer_->Gif == nullptr) return false;
  EGifSetGifVersion(writer_->Gif, true);
  global_ = shown_palette_;
  auto map = MakeMap(global_, 256);
  static const GifByteType kLoop[3] = {1, 0, 0};  // sub-block 1: repeat 0 (for ever)
  return map && EGifPutScreenDesc(writer_->Gif, width_, height_, 8, 0, map.get()) != GIF_ERROR &&
         EGifPutExtensionLeader(writer_->Gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
         EGifPutExtensionBlock(writer_->Gif, 11, "NETSCAPE2.0") != GIF_ERROR &&
         EGifPutExtensionBlock(writer_->Gif, 3, kLoop) != GIF_ERROR &&
         EGifPutExtensionTrailer(writer_->Gif) != GIF_ERROR;
}

// Writes the waiting picture as a frame lasting `delay_cs`: the box that
// changed (all of it after a palette change), in the smallest colour table
// that holds its pixels.
bool GifAnimation::Write(uint32_t delay_cs) {
  if (frames_ == 0 && !Start()) return false;
  const int width = width_, height = height_;
  Box box{0, 0, width - 1, height - 1};
  if (frames_ > 0 && written_palette_ == shown_palette_) {
    box = Changed(written_, shown_, width, height);
    if (box.Empty()) box = {0, 0, 0, 0};  // changed and changed back: one pixel, for the delay
  }
  uint8_t highest = 0;
  for (int y = box.Top; y <= box.Bottom; ++y) {
    const uint8_t* row = &shown_[static_cast<size_t>(y) * width];
    highest = std::max(highest, *std::max_element(row + box.Left, row + box.Right + 1));
  }
  int entries = 2;
  while (entries <= highest) entries *= 2;

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::min<uint32_t>(delay_cs, 65535));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t extension_size = EGifGCBToExtension(&control, extension);
  // The global table serves a frame that needs all of it.
  auto map =
      entries == 256 && shown_palette_ == global_ ? nullptr : MakeMap(shown_palette_, entries);
  GifFileType* gif = writer_->Gif;
  if (!map && gif->Image.ColorMap != nullptr) {
    // giflib drops the last frame's table without freeing it when a frame has none.
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  if ((entries < 256 && !map) ||
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension_size), extension) ==
          GIF_ERROR ||
      EGifPutImageDesc(gif, box.Left, box.Top, box.Right - box.Left + 1, box.Bottom - box.Top + 1,
                       false, map.get()) == GIF_ERROR)
    return false;
  for (int y = box.Top; y <= box.Bottom; ++y)
    if (EGifPutLine(gif, &shown_[static_cast<size_t>(y) * width + box.Left],
                    box.Right - box.Left + 1) == GIF_ERROR)
      return false;
  written_ = shown_;
  written_palette_ = shown_palette_;
  ++frames_;
  return true;
}

bool GifAnimation::Finish(uint32_t end_cs, std::vector<uint8_t>& file) {
  if (!waiting_) return false;
  const uint32_t lasted = end_cs > waiting_since_cs_ ? end_cs - waiting_since_cs_ : 0;
  if (!Write(std::max(lasted, kShortestDelayCs))) return false;
  waiting_ = false;
  writer_.reset();  // the trailer
  file = std::move(file_);
  file_.clear();
  return true;
}

}  // namespace lifebench::formats
