// The order of the preview's work: the labels follow the current entry at once, the picture
// is decoded once the window waits for the user, and input that comes during a decoding stops
// it, so that what is painted is always the current entry's picture.

#include "lists/Preview.h"

#include "platform/memory/MemoryPlatform.h"
#include "platform/memory/ui/MemoryUi.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varonel {
namespace {

// One colour at any reduction; between two bands of rows it stops at the latch, where the
// tests play what the user does while the picture decodes.
class LatchedDecoder final : public PictureDecoder {
public:
    using Latch = std::function<void(int y)>;
    LatchedDecoder(PictureSize size, Rgb colour, Latch latch, int& finished)
        : size_(size), colour_(colour), latch_(std::move(latch)), finished_(finished) {}

    bool Decode(PictureRect region, RowSink& sink) override {
        return Hand(region.Width, region.Height, sink);
    }
    std::optional<PictureSize> ReducedSize(int denominator) const override {
        return PictureSize{size_.Width / denominator, size_.Height / denominator};
    }
    bool DecodeReduced(int denominator, RowSink& sink) override {
        return Hand(size_.Width / denominator, size_.Height / denominator, sink);
    }

private:
    bool Hand(int width, int height, RowSink& sink) {
        constexpr int Band = 16;
        for (int y = 0; y < height; y += Band) {
            if (y > 0 && latch_)
                latch_(y);
            const int rows = std::min(Band, height - y);
            if (!HandRows(sink, y, rows, [&](int, std::uint8_t* row) {
                    for (int x = 0; x < width; ++x) {
                        row[3 * x] = colour_.B;
                        row[3 * x + 1] = colour_.G;
                        row[3 * x + 2] = colour_.R;
                    }
                }))
                return false;
        }
        ++finished_;
        return true;
    }

    PictureSize size_;
    Rgb colour_;
    Latch latch_;
    int& finished_;
};

struct Entry {
    PictureSize size;
    Rgb colour;
};

// Pictures of one colour each, whose decodings count and stop at the tests' latch.
class LatchedPictures final : public Pictures {
public:
    std::map<std::wstring, Entry> Entries;
    // Runs between two bands of the picture at the path.
    std::function<void(const std::wstring& path, int y)> Latch;
    std::map<std::wstring, int> Opened, Finished;

    std::optional<Picture> Open(const std::wstring& path) override {
        ++Opened[path];
        const auto found = Entries.find(path);
        if (found == Entries.end())
            return std::nullopt;
        auto latch = [this, path](int y) {
            if (Latch)
                Latch(path, y);
        };
        return Picture(found->second.size, Orientation::AsStored,
                       std::make_unique<LatchedDecoder>(found->second.size, found->second.colour,
                                                        latch, Finished[path]));
    }
    bool SaveBmp(const std::wstring&, const Image&) override { return false; }
    bool SaveBmp(const std::wstring&, Picture&, PictureRect) override { return false; }
    bool SaveBmp(const std::wstring&, PictureSize, const bmp::PlacedRows&) override {
        return false;
    }
};

const std::vector<std::wstring> Paths = {L"C:\\P\\a.jpg", L"C:\\P\\b.jpg", L"C:\\P\\c.jpg"};
// Sizes a quarter of which covers the 204-pixel square; colours that tell them apart.
const std::vector<Entry> Shown = {
    {{1632, 1632}, {200, 0, 0}}, {{1640, 1636}, {0, 200, 0}}, {{1648, 1640}, {0, 0, 200}}};

struct PreviewRig {
    MemoryPlatform os;
    LatchedPictures pictures;
    ui::Form form{os.ui};
    ui::ImageBox imgImage{form};
    ui::Label lblNo{form};
    ui::Label lblXYSize{form};
    ui::PictureBox picImage{form};
    ui::ListBox lstFile{form};
    ui::ListBox lstPath{form};
    Preview preview{PreviewInputs{os.files, pictures, os.desktop},
                    PreviewControls{imgImage, lblNo, lblXYSize, picImage, lstFile, lstPath}};
    // Every picture the square was given, in order.
    std::vector<Rgb> painted;

    PreviewRig() {
        form.Load();
        LayOutPreview(imgImage, lblNo, lblXYSize);
        for (std::size_t i = 0; i < Paths.size(); ++i) {
            os.files.Put(Paths[i], "picture");
            pictures.Entries[Paths[i]] = Shown[i];
            lstFile.AddItem(Paths[i].substr(5));
            lstPath.AddItem(Paths[i]);
        }
        os.uiBackend.HoldIdleWork = true;
    }
    // What the window does when the user makes entry `index` current.
    void Select(int index) {
        lstFile.SetListIndex(index);
        lstPath.SetListIndex(index);
        preview.ShowPreview();
    }
    std::wstring No() { return NativeOf(lblNo).Text(); }
    std::wstring Size() { return NativeOf(lblXYSize).Text(); }
    // The colour the square shows, or nothing.
    std::optional<Rgb> Square() {
        const auto& picture = NativeOf(imgImage).Picture();
        if (!picture)
            return std::nullopt;
        return picture->Pixel(0, 0);
    }
};

bool SameColour(std::optional<Rgb> a, Rgb b) {
    return a && a->R == b.R && a->G == b.G && a->B == b.B;
}

TEST(Preview, TheLabelsFollowAtOnceAndOnlyTheLastOfQuickChangesIsDecoded) {
    PreviewRig r;
    for (std::size_t i = 0; i < 3; ++i) {
        r.Select(static_cast<int>(i));
        EXPECT_EQ(r.No(), std::to_wstring(i + 1) + L"/3");
        EXPECT_EQ(r.Size(), SizeText(Shown[i].size.Width, Shown[i].size.Height));
        EXPECT_FALSE(r.Square()) << "nothing is decoded before the window is idle";
    }
    EXPECT_EQ(r.os.uiBackend.RunIdleWork(), 1);
    EXPECT_TRUE(SameColour(r.Square(), Shown[2].colour));
    EXPECT_EQ(r.pictures.Finished[Paths[0]] + r.pictures.Finished[Paths[1]], 0);
    EXPECT_EQ(r.pictures.Finished[Paths[2]], 1);
    // The viewer's picture is the same one, taken from the preview.
    ASSERT_TRUE(r.picImage.HasPicture());
    EXPECT_EQ(r.picImage.Picture(), NativeOf(r.imgImage).Picture());
}

TEST(Preview, AStalePreviewIsNeverPaintedOverANewerOne) {
    // While a's picture decodes the user makes b current, and during b's decoding c: each
    // decoding stops at its next band, and only c's picture is ever painted.
    PreviewRig r;
    std::vector<std::optional<Rgb>> squareWhileDecoding;
    r.pictures.Latch = [&](const std::wstring& path, int y) {
        squareWhileDecoding.push_back(r.Square());
        if (y != 16)
            return;
        if (path == Paths[0])
            r.os.uiBackend.QueueInput([&] { r.Select(1); });
        if (path == Paths[1])
            r.os.uiBackend.QueueInput([&] { r.Select(2); });
    };
    r.Select(0);
    r.os.uiBackend.RunIdleWork();
    EXPECT_EQ(r.pictures.Finished[Paths[0]], 0);
    EXPECT_EQ(r.pictures.Finished[Paths[1]], 0);
    EXPECT_EQ(r.pictures.Finished[Paths[2]], 1);
    EXPECT_TRUE(SameColour(r.Square(), Shown[2].colour));
    EXPECT_EQ(r.No(), L"3/3");
    EXPECT_EQ(r.Size(), SizeText(Shown[2].size.Width, Shown[2].size.Height));
    for (const auto& square : squareWhileDecoding)
        EXPECT_FALSE(square) << "a picture was painted before the current one";
}

TEST(Preview, InputThatLeavesTheEntryCurrentDecodesItAfresh) {
    // A key released during the decoding: the same picture starts again and is shown.
    PreviewRig r;
    bool released = false;
    r.pictures.Latch = [&](const std::wstring&, int y) {
        if (y == 32 && !released) {
            released = true;
            r.os.uiBackend.QueueInput([] {});
        }
    };
    r.Select(1);
    EXPECT_EQ(r.os.uiBackend.RunIdleWork(), 2);
    EXPECT_EQ(r.pictures.Finished[Paths[1]], 1);
    EXPECT_EQ(r.pictures.Opened[Paths[1]], 1) << "its headers are read once";
    EXPECT_TRUE(SameColour(r.Square(), Shown[1].colour));
}

TEST(Preview, ClearingOrAskingWhetherItShowsSettlesWhatWaits) {
    PreviewRig r;
    r.Select(0);
    r.preview.ClearPicture();
    r.os.uiBackend.RunIdleWork();
    EXPECT_EQ(r.pictures.Finished[Paths[0]], 0) << "a cleared picture never comes";
    EXPECT_FALSE(r.Square());
    // The wallpaper command and the viewer ask first: the waiting picture is decoded then.
    r.Select(1);
    EXPECT_TRUE(r.preview.ShowsPicture());
    EXPECT_TRUE(SameColour(r.Square(), Shown[1].colour));
    r.os.uiBackend.RunIdleWork();
    EXPECT_EQ(r.pictures.Finished[Paths[1]], 1);
}

} // namespace
} // namespace varonel
