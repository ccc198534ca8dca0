/*
 * Draws a picture of a check or card with GDI+ and returns it as the bytes of an image file.
 * MakeDocumentImage checks the request, draws on a 24-bit canvas, reduces that to the wanted
 * depth, stamps the resolution and encodes the result through a memory stream. The steps depend on
 * that order, because drawing needs a full-colour canvas and the encoder needs the finished
 * pixels. Between calls just the started GDI+ is kept.
 */
#include "ImageMaker.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <mutex>

#include "korstm/KsApi.h"

using namespace Gdiplus;

namespace kssim {
namespace {

// call_once lets several threads ask at the same time. The outcome is remembered, so a failed
// start is not tried again.
bool StartGdiplus() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    started = GdiplusStartup(&token, &input, nullptr) == Ok;  // kept for the life of the process
  });
  return started;
}

bool FindEncoder(const wchar_t* mime, CLSID& clsid) {
  UINT count = 0, size = 0;
  if (GetImageEncodersSize(&count, &size) != Ok || size == 0) return false;
  // The size is in bytes and exceeds count times the structure size, because the strings the
  // entries point to lie in the same buffer. It must therefore outlive the comparison below.
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (GetImageEncoders(count, size, codecs) != Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(codecs[i].MimeType, mime) == 0) {
      clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

void DrawCheck(Graphics& g, const ImageDescription& s) {
  // Everything is placed by fractions of the size, so the layout scales with the resolution. With
  // a height of 600 the border pen is 5 wide, inset by 10, and the rectangle is 20 smaller than
  // the page each way.
  const REAL w = static_cast<REAL>(s.width), h = static_cast<REAL>(s.height);
  Color paper = s.ir ? Color(255, 250, 250, 250) : (s.back ? Color(255, 246, 240, 222) : Color(255, 224, 238, 228));
  g.Clear(paper);
  if (!s.ir) {
    Pen wave(Color(255, 176, 204, 226), h / 200 + 1);
    for (int i = 1; i < 8; ++i) {
      REAL y = h * i / 8;
      g.DrawBezier(&wave, 0.0f, y, w / 3, y - h / 16, 2 * w / 3, y + h / 16, w, y);
    }
  }
  Pen border(Color(255, 20, 20, 20), h / 150 + 1);
  g.DrawRectangle(&border, h / 60, h / 60, w - h / 30, h - h / 30);
  FontFamily sans(L"Tahoma");
  Font labelFont(&sans, h / 12, FontStyleBold, UnitPixel);
  Font smallFont(&sans, h / 18, FontStyleRegular, UnitPixel);
  SolidBrush ink(Color(255, 10, 10, 10));
  // In an infrared picture the coloured ink takes the paper's colour, so text drawn with it
  // disappears while the black ink stays readable.
  SolidBrush colourInk(s.ir ? paper : Color(255, 30, 60, 160));
  // The back is decided before the card, so the back of a card gets this drawing too.
  if (s.back) {
    g.DrawString(L"ENDORSE HERE", -1, &smallFont, PointF(w / 20, h / 10), &ink);
    Pen line(Color(255, 40, 40, 40), h / 300 + 1);
    for (int i = 0; i < 3; ++i) g.DrawLine(&line, w / 20, h * (3 + i) / 10, w / 2, h * (3 + i) / 10);
    g.DrawString(s.label.c_str(), -1, &smallFont, PointF(w / 20, h * 7 / 10), &colourInk);
    return;
  }
  if (s.card) {
    g.DrawString(L"ID CARD", -1, &labelFont, PointF(w / 20, h / 12), &colourInk);
    SolidBrush photo(s.ir ? Color(255, 120, 120, 120) : Color(255, 150, 110, 90));
    g.FillRectangle(&photo, w / 20, h * 3 / 10, w / 4, h / 2);
    g.DrawString(s.label.c_str(), -1, &smallFont, PointF(w / 3, h * 4 / 10), &ink);
    return;
  }
  g.DrawString(s.label.c_str(), -1, &labelFont, PointF(w / 30, h / 20), &colourInk);
  g.DrawString(L"PAY TO THE ORDER OF", -1, &smallFont, PointF(w / 30, h * 3 / 10), &ink);
  Pen line(Color(255, 40, 40, 40), h / 300 + 1);
  g.DrawLine(&line, w / 4, h * 4 / 10, w * 7 / 10, h * 4 / 10);
  g.DrawRectangle(&line, w * 3 / 4, h * 3 / 10, w / 5, h / 9);
  g.DrawLine(&line, w / 2, h * 7 / 10, w * 29 / 30, h * 7 / 10);
  FontFamily mono(L"Courier New");
  // Falls back to the sans font when Courier New is not installed.
  Font micrFont(mono.IsAvailable() ? &mono : &sans, h / 12, FontStyleBold, UnitPixel);
  g.DrawString(s.micr.c_str(), -1, &micrFont, PointF(w / 12, h * 8 / 10), &ink);
}

struct ColorPaletteBuffer {
  std::vector<BYTE> bytes;
  ColorPalette* get() { return reinterpret_cast<ColorPalette*>(bytes.data()); }
};

ColorPaletteBuffer GrayPalette(int entries) {
  ColorPaletteBuffer p;
  // ColorPalette already contains one entry, hence entries - 1 more.
  p.bytes.resize(sizeof(ColorPalette) + (entries - 1) * sizeof(ARGB));
  p.get()->Flags = PaletteFlagsGrayScale;
  p.get()->Count = entries;
  for (int i = 0; i < entries; ++i) {
    // Two entries become 0 and 255, black and white; with 256 each entry is its own index.
    BYTE v = static_cast<BYTE>(entries == 2 ? i * 255 : i);
    p.get()->Entries[i] = Color::MakeARGB(255, v, v, v);
  }
  return p;
}

// Copies the canvas into a bitmap of the wanted depth: colour, gray or black and white.
std::unique_ptr<Bitmap> Reduce(Bitmap& canvas, int bits, bool gray) {
  const int w = canvas.GetWidth(), h = canvas.GetHeight();
  Rect all(0, 0, w, h);
  BitmapData src{};
  if (canvas.LockBits(&all, ImageLockModeRead, PixelFormat24bppRGB, &src) != Ok) return nullptr;
  PixelFormat format = bits == 1 ? PixelFormat1bppIndexed : bits == 8 ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
  std::unique_ptr<Bitmap> out(new Bitmap(w, h, format));
  BitmapData dst{};
  if (out->GetLastStatus() != Ok || out->LockBits(&all, ImageLockModeWrite, format, &dst) != Ok) {
    // The canvas belongs to the caller, who may use it again, so it must not stay locked after a
    // failure.
    canvas.UnlockBits(&src);
    return nullptr;
  }
  for (int y = 0; y < h; ++y) {
    // Rows are found by the stride because they may be padded beyond the pixels' own bytes.
    const BYTE* s = static_cast<const BYTE*>(src.Scan0) + y * src.Stride;
    BYTE* d = static_cast<BYTE*>(dst.Scan0) + y * dst.Stride;
    // White pixels are only ORed in below, so the row must start at zero. A width of 10 clears 2
    // bytes.
    if (bits == 1) memset(d, 0, (w + 7) / 8);
    for (int x = 0; x < w; ++x) {
      // 24-bit pixels lie in memory as blue, green, red.
      const BYTE b = s[3 * x], g = s[3 * x + 1], r = s[3 * x + 2];
      // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 255 * 299
      // / 1000 = 76, which turns black in a 1-bit picture.
      const BYTE luma = static_cast<BYTE>((r * 299 + g * 587 + b * 114) / 1000);
      if (bits == 1) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the second byte.
        if (luma >= 128) d[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else if (bits == 8) {
        d[x] = luma;
      } else if (gray) {
        d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = luma;
      } else {
        d[3 * x] = b, d[3 * x + 1] = g, d[3 * x + 2] = r;
      }
    }
  }
  out->UnlockBits(&dst);
  canvas.UnlockBits(&src);
  // Indexed pixels are only positions in a palette, so they show the intended grays only once this
  // palette is set.
  if (bits != 24) {
    ColorPaletteBuffer palette = GrayPalette(bits == 1 ? 2 : 256);
    out->SetPalette(palette.get());
  }
  return out;
}

bool Encode(Bitmap& bitmap, const wchar_t* mime, std::vector<uint8_t>& data) {
  CLSID clsid;
  if (!FindEncoder(mime, clsid)) return false;
  IStream* stream = nullptr;
  // TRUE makes the stream free its memory on release, so the bytes have to be copied out before
  // that.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  bool ok = bitmap.Save(stream, &clsid, nullptr) == Ok;
  STATSTG stat{};
  HGLOBAL memory = nullptr;
  // Stat gives the length actually written; the memory block itself can be larger.
  if (ok) ok = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(GetHGlobalFromStream(stream, &memory));
  if (ok) {
    const void* p = GlobalLock(memory);
    ok = p != nullptr;
    if (ok) {
      const auto* bytes = static_cast<const uint8_t*>(p);
      data.assign(bytes, bytes + stat.cbSize.LowPart);
      GlobalUnlock(memory);
    }
  }
  stream->Release();
  return ok && !data.empty();
}

}  // namespace

// Returns KS_SUCCESS or a KS_ERR_ code. The data is assigned only after the picture has been
// encoded, so earlier failures leave its old content.
int MakeDocumentImage(const ImageDescription& wanted, std::vector<uint8_t>& data) {
  if (wanted.width <= 0 || wanted.height <= 0 || wanted.dpi <= 0 ||
      (wanted.bits != 24 && wanted.bits != 8 && wanted.bits != 1))
    return KS_ERR_PARAM;
  const wchar_t* mime = wanted.format == KS_FORMAT_JPEG ? L"image/jpeg"
                        : wanted.format == KS_FORMAT_TIFF ? L"image/tiff"
                        : wanted.format == KS_FORMAT_BMP ? L"image/bmp"
                                                       : nullptr;
  if (!mime) return KS_ERR_PARAM;
  if (!StartGdiplus()) return KS_ERR_NO_MEMORY;
  Bitmap canvas(wanted.width, wanted.height, PixelFormat24bppRGB);
  if (canvas.GetLastStatus() != Ok) return KS_ERR_NO_MEMORY;
  {
    // The block ends the Graphics before Reduce locks the canvas.
    Graphics g(&canvas);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    DrawCheck(g, wanted);
  }
  // JPEG carries no palette: gray and black-and-white pictures go out as gray 24-bit pixels.
  const int bits = wanted.format == KS_FORMAT_JPEG ? 24 : wanted.bits;
  // Gray is forced for infrared and for less than 24 bits. An 8-bit JPEG, for example, is reduced
  // with 24 bits and gray set, giving three equal bytes per pixel.
  std::unique_ptr<Bitmap> out = Reduce(canvas, bits, wanted.ir || wanted.bits != 24);
  if (!out) return KS_ERR_NO_MEMORY;
  if (wanted.format == KS_FORMAT_JPEG && wanted.bits == 1) {
    // Black and white in JPEG: threshold the gray pixels first.
    std::unique_ptr<Bitmap> bw = Reduce(canvas, 1, true);
    if (!bw) return KS_ERR_NO_MEMORY;
    // Drawing onto this bitmap works because JPEG output is 24-bit here; GDI+ cannot draw on
    // indexed formats.
    Graphics g(out.get());
    g.DrawImage(bw.get(), 0, 0, wanted.width, wanted.height);
  }
  // A new bitmap says 96 dpi; the file tells the resolution the document was scanned at.
  const REAL dpi = static_cast<REAL>(wanted.dpi);
  if (out->SetResolution(dpi, dpi) != Ok) return KS_ERR_NO_MEMORY;
  return Encode(*out, mime, data) ? KS_SUCCESS : KS_ERR_NO_MEMORY;
}

}  // namespace kssim
