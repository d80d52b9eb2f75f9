// The composition end to end on the in-memory platform: a small screen, a picture file (BMP or
// JPEG in several forms), a display type and a position chosen by the fuzzer, composed into
// the bitmap file, whose every pixel must be what a model of the layouts, worked out here cell
// by cell from what each type shows, gives for the picture as decoded whole. The scaled types
// (9 and 10) are held to their size and to the background beside the picture.
#include "compose/Composition.h"
#include "compose/Scaling.h"
#include "fuzz/Fuzz.h"
#include "pictures/BmpFile.h"
#include "platform/memory/MemoryPlatform.h"

#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <optional>
#include <vector>

namespace varonel::fuzz {
namespace {

// Takes the fuzzer's bytes one at a time; zeros once they run out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Below(int n) { return Byte() % n; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

enum class Form { Bmp, Jpeg420, Jpeg444, Progressive, Grey, Count };

struct Setting {
    int Type = 0;
    int Point = 0;
    ScreenSize Screen;
    Rgb Background;
    Form Format = Form::Bmp;
    int Quality = 50;
    Image Picture = Image::Filled(1, 1, {});
};

Setting Read(Reader& in) {
    Setting s;
    s.Type = in.Below(12); // 9 and 10 are scaled, 11 has no layout
    s.Point = in.Below(9);
    s.Screen = {1 + in.Below(64), 1 + in.Below(64)};
    s.Background = {static_cast<std::uint8_t>(in.Byte()), static_cast<std::uint8_t>(in.Byte()),
                    static_cast<std::uint8_t>(in.Byte())};
    s.Format = static_cast<Form>(in.Below(static_cast<int>(Form::Count)));
    s.Quality = 10 + in.Below(91);
    const int width = 1 + in.Below(48);
    const int height = 1 + in.Below(48);
    s.Picture = Image::Filled(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Picture.SetPixel(x, y,
                               {static_cast<std::uint8_t>(in.Byte() ^ (x * 37)),
                                static_cast<std::uint8_t>(in.Byte() ^ (y * 53)),
                                static_cast<std::uint8_t>(in.Byte() ^ ((x + y) * 11))});
    return s;
}

std::string BmpFile(const Image& image) {
    std::string bytes;
    bmp::Write(image, [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    return bytes;
}

std::string JpegFile(const Image& image, Form form, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(image.Width());
    info.image_height = static_cast<JDIMENSION>(image.Height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (form == Form::Grey)
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (form == Form::Jpeg444)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (form == Form::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Half of a difference, to the nearest whole number, a half to the even neighbour.
int Half(int difference) {
    const int down = (difference - (difference & 1)) / 2; // towards minus infinity
    if ((difference & 1) == 0)
        return difference / 2;
    return down % 2 == 0 ? down : down + 1;
}

int FloorDiv(int a, int b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

int Mod(int a, int b) {
    return a - b * FloorDiv(a, b);
}

// An offset brought back into the period before the canvas's corner: a positive one ends in
// (-period, 0], anything else stays.
int Into(int offset, int period) {
    return offset > 0 ? Mod(offset, period) - (Mod(offset, period) == 0 ? 0 : period) : offset;
}

// The composed file's pixels as each type shows the picture: the size of the canvas, where the
// copy the position places lies on it, and which picture-sized cells from that copy hold one.
std::optional<Image> Model(const Setting& s, const Image& picture) {
    if (s.Type > 8)
        return std::nullopt;
    const int W = s.Screen.Width;
    const int H = s.Screen.Height;
    const int w = picture.Width();
    const int h = picture.Height();
    const int column = s.Point % 3;
    const int row = s.Point / 3;
    int X = column == 0 ? 0 : column == 1 ? Half(W - w) : W - w;
    int Y = row == 0 ? 0 : row == 1 ? Half(H - h) : H - h;
    int width = W;
    int height = H;
    switch (s.Type) {
    case 1:
        width = w > W ? W : w;
        height = h > H ? H : h;
        X = Into(X, w);
        Y = Into(Y, h);
        break;
    case 5:
        height = 2 * h > H ? H : h;
        Y = Into(Y, h);
        break;
    case 6:
        width = 2 * w > W ? W : 2 * w;
        X = Into(X, w);
        break;
    case 3:
    case 4:
    case 7:
    case 8:
        width = 2 * w > W ? W : 2 * w;
        height = 2 * h > H ? H : 2 * h;
        X = Into(X, 2 * w);
        Y = Into(Y, 2 * h);
        break;
    case 2: // the picture itself
        width = w;
        height = h;
        X = Y = 0;
        break;
    default:
        break;
    }
    Image canvas = Image::Filled(width, height, s.Background);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = FloorDiv(x - X, w);
            const int j = FloorDiv(y - Y, h);
            const bool copy = [&] {
                switch (s.Type) {
                case 0:
                case 2:
                    return i == 0 && j == 0;
                case 1:
                    return true;
                case 3:
                    return Mod(i + j, 2) == 0;
                case 4:
                    return Mod(i + j, 2) == 1;
                case 5:
                    return i == 0;
                case 6:
                    return j == 0;
                case 7:
                    return Mod(i, 2) == 0;
                default: // 8
                    return Mod(j, 2) == 0;
                }
            }();
            if (copy)
                canvas.SetPixel(x, y, picture.Pixel(Mod(x - X, w), Mod(y - Y, h)));
        }
    return canvas;
}

bool SamePixels(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

} // namespace
} // namespace varonel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel;
    using namespace varonel::fuzz;
    Reader in(data, size);
    const Setting s = Read(in);
    MemoryFiles files;
    MemoryPictures pictures{files};
    const std::wstring picturePath = L"C:\\P\\picture";
    const std::wstring bitmapPath = L"C:\\Varonel\\Varonel.Bmp";
    files.Put(picturePath, s.Format == Form::Bmp ? BmpFile(s.Picture)
                                                 : JpegFile(s.Picture, s.Format, s.Quality));
    const std::string earlier = BmpFile(Image::Filled(2, 1, {1, 2, 3}));
    files.Put(bitmapPath, earlier);

    const auto whole = pictures.Load(picturePath);
    Require(whole.has_value(), "a picture the encoder wrote loads");
    const CompositionRequest request{picturePath, static_cast<DisplayType>(s.Type),
                                     static_cast<Position>(s.Point), bitmapPath};
    const Composed composed = ComposeWallpaper(request, {pictures, s.Screen, s.Background});
    if (s.Type == 9 || s.Type == 10) {
        // Scaled: a screen-sized file, and beside the whole picture of type 10 the background.
        Require(composed == Composed::Saved, "a scaled picture is saved");
        const auto file = files.Get(bitmapPath);
        const auto saved = file ? bmp::Decode(*file) : std::nullopt;
        Require(saved.has_value(), "the scaled bitmap reads back");
        Require(saved->Width() == s.Screen.Width && saved->Height() == s.Screen.Height,
                "a scaled bitmap is screen-sized");
        const auto at = PlaceScaled(s.Type == 9 ? ScaleTo::Cover : ScaleTo::Fit, s.Screen.Width,
                                    s.Screen.Height, whole->Width(), whole->Height(),
                                    static_cast<Position>(s.Point));
        Require(at.has_value(), "a picture this small always scales");
        for (int y = 0; y < saved->Height(); ++y)
            for (int x = 0; x < saved->Width(); ++x) {
                const bool inside = x >= at->At.X && x < at->At.X + at->Width && y >= at->At.Y &&
                                    y < at->At.Y + at->Height;
                Require(inside || saved->Pixel(x, y) == s.Background,
                        "beside the scaled picture lies the background");
            }
        return 0;
    }
    const auto expected = Model(s, *whole);
    if (!expected) {
        Require(composed == Composed::NotSaved, "a type without a layout saves nothing");
        Require(files.Get(bitmapPath) == earlier, "and leaves the earlier bitmap as it was");
        return 0;
    }
    Require(composed == Composed::Saved, "every layout of a loadable picture is saved");
    const auto file = files.Get(bitmapPath);
    Require(file.has_value(), "the bitmap is there");
    const auto saved = bmp::Decode(*file);
    Require(saved.has_value(), "the bitmap reads back");
    Require(SamePixels(*saved, *expected), "the bitmap shows what the layout shows");
    return 0;
}
