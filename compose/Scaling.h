#pragma once
// The two scaled display types: the picture scaled, keeping its proportions, either to cover the
// screen (the position choosing which part of the overflow stays) or to show whole (the position
// placing it, the background colour around it), and the resampler that draws it.

#include "compose/Layout.h"
#include "pictures/Image.h"
#include "pictures/PictureDecoder.h"
#include "platform/Threads.h"

#include <atomic>
#include <memory>
#include <optional>

namespace varonel {

enum class ScaleTo { Cover, Fit };

// Where the scaled picture lies on the screen: its size and its top-left corner.
struct ScaledPlacement {
    int Width = 0;
    int Height = 0;
    Offsets At;
};

// The picture scaled by max (Cover) or min (Fit) of W / w and H / h, each side rounded to the
// nearest pixel and at least one, placed by the position's offsets (PositionOffsets). Nothing
// when a scaled side would not fit in an int.
std::optional<ScaledPlacement> PlaceScaled(ScaleTo mode, int screenWidth, int screenHeight,
                                           int pictureWidth, int pictureHeight, Position point);

// Resamples the whole picture, at whatever size it was decoded, to `placement`'s size and draws
// what of it falls on `canvas`, leaving the rest of each row it is given as it is. Lanczos-3,
// widened by the reduction factor when shrinking so that fine patterns do not alias, in linear
// light so that averaged colours keep their brightness; taps falling beside the picture are left
// out and the rest weighted up, so the edges get no dark or light seam.
//
// It is fed with the source's rows from the top down as a decoder hands them: each row is
// resampled across as it comes and kept only while an output row still needs it, so a few rows
// of the source are held, never the whole. The sink's row y is source row FirstRow() + y: the
// rows above and below those that the canvas shows are never asked for.
// Whether the filter runs on eight floats an instruction (AVX2) where the processor has them, as
// it does from the start; false makes it run on four, as on any x86-64. The pixels are the same.
// Returns whether the eight are used.
bool UseWideKernels(bool wide);

// Where a drawing's rows go: the rows of a screen-sized picture, each asked for once, from the
// top down, 3 * width bytes of which the drawing writes the part that the picture covers.
// Nothing when the row cannot be had (its file cannot be written): the drawing stops there.
class CanvasRows {
public:
    virtual ~CanvasRows() = default;
    virtual PictureSize Size() const = 0;
    virtual std::uint8_t* Row(int y) = 0;
};

// Given threads (and a second processor), a drawing hands the decoded rows to a thread of its
// own, straight from the decoder into a few slots: that thread takes them to linear light, makes
// the canvas rows from them and asks for the canvas's rows, while the next rows are decoded. The
// two tell each other how far they are by two counts, and wait only when one is a few rows
// short of what it needs, then for several, so that a thread is rarely woken. The pixels are the
// same as on one thread; where no thread can be started, all of it runs on the caller's.
class ScaledDrawing final : public RowSink {
public:
    // `source` is the size of the whole picture as it is decoded; `canvas` must outlive this.
    ScaledDrawing(PictureSize source, const ScaledPlacement& placement, CanvasRows& canvas,
                  Threads* threads = nullptr);
    ~ScaledDrawing() override;
    ScaledDrawing(const ScaledDrawing&) = delete;
    ScaledDrawing& operator=(const ScaledDrawing&) = delete;

    // The source rows that the canvas needs; none when the picture falls beside the canvas.
    int FirstRow() const { return work_ ? firstRow_ : 0; }
    int RowCount() const { return work_ ? lastRow_ - firstRow_ + 1 : 0; }

    int Place(int y, int count, std::uint8_t** rows) override;
    bool Filled(int y, int count) override;

    // Source row `y` (of the whole picture), 3 * width bytes.
    void TakeRow(int y, const std::uint8_t* row);
    // Once every row is taken: waits for the canvas rows still being made; true when every one
    // that the picture covers was drawn.
    bool Complete();

private:
    static constexpr int StagedRows = 2;
    struct Work;
    void StartFiltering(Threads& threads);
    void FilterRows();
    void EndFiltering();
    // The slot handed on for source row FirstRow() + i.
    std::uint8_t* HandedRow(std::int64_t i);
    // Source row `y` into the ring, in linear light.
    void TakeLinear(int y, const std::uint8_t* row);
    // The canvas rows that source row `y` is the last to be needed for.
    void MakeRows(int y);
    // The next canvas row; false when it cannot be had.
    bool MakeNextRow();
    // Output row `y` into `out`, the place of its first pixel on its canvas row.
    void MakeRow(int y, std::uint8_t* out);

    PictureSize source_;
    CanvasRows& canvas_;
    std::atomic<bool> stopped_ = false; // a canvas row could not be had
    int left_ = 0, top_ = 0, columns_ = 0, rows_ = 0;
    int firstRow_ = 0, lastRow_ = -1;
    int staged_ = 0;  // the source row in the staging's first place, as the sink counts
    int decoded_ = 0; // source rows handed on, from FirstRow() on
    int done_ = 0;    // canvas rows made (by the filtering thread while it runs)
    std::unique_ptr<Work> work_;
};

} // namespace varonel
