#include "compose/Plan.h"

#include "compose/DisplayTypes.h"

#include <algorithm>

namespace varonel {
namespace {

// Takes note of the layout's requests instead of drawing them. A size change wipes the canvas,
// so the copies made before one no longer count.
class PlanCanvas final : public WorkCanvas {
public:
    explicit PlanCanvas(Plan& plan) : plan_(plan) {}
    void SetHeight(int height) override {
        plan_.Height = std::max(height, 0);
        plan_.Copies.clear();
    }
    void SetWidth(int width) override {
        plan_.Width = std::max(width, 0);
        plan_.Copies.clear();
    }
    bool CopyPicture(Coord x, Coord y) override {
        plan_.Copies.push_back({x, y});
        return true;
    }

private:
    Plan& plan_;
};

// What of a w x h picture at (x, y) the canvas shows, in the picture's own coordinates.
struct Span {
    Coord Left, Top, Right, Bottom;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

Span Visible(const Plan& plan, Offsets at, const RunState& run) {
    return {std::max<Coord>(0, -at.X), std::max<Coord>(0, -at.Y),
            std::min<Coord>(run.PictureWidth, plan.Width - at.X),
            std::min<Coord>(run.PictureHeight, plan.Height - at.Y)};
}

} // namespace

bool DrawLayout(DisplayType type, WorkCanvas& canvas, const RunState& run) {
    const DisplayTypeRow* row = RowOf(type);
    // The picture itself, or a code outside the table: no layout.
    return row && row->Layout && row->Layout(canvas, run);
}

std::optional<Plan> PlanLayout(DisplayType type, const RunState& run) {
    Plan plan;
    PlanCanvas canvas(plan);
    if (!DrawLayout(type, canvas, run))
        return std::nullopt;
    std::optional<Span> all;
    int shown = 0;
    for (const Offsets at : plan.Copies) {
        const Span s = Visible(plan, at, run);
        if (s.Empty())
            continue;
        ++shown;
        if (!all) {
            all = s;
            continue;
        }
        all->Left = std::min(all->Left, s.Left);
        all->Top = std::min(all->Top, s.Top);
        all->Right = std::max(all->Right, s.Right);
        all->Bottom = std::max(all->Bottom, s.Bottom);
    }
    // Inside the picture, whose sides fit in an int: the casts keep every value.
    if (all)
        plan.Shown = {static_cast<int>(all->Left), static_cast<int>(all->Top),
                      static_cast<int>(all->Right - all->Left),
                      static_cast<int>(all->Bottom - all->Top)};
    plan.OneCopyFills =
        shown == 1 && plan.Shown.Width == plan.Width && plan.Shown.Height == plan.Height;
    return plan;
}

bool DrawPlan(const Plan& plan, WorkCanvas& canvas, Coord partX, Coord partY) {
    canvas.SetHeight(plan.Height);
    canvas.SetWidth(plan.Width);
    // The part sits at (partX, partY) inside each copy; every pixel of the copy the canvas shows
    // is in the part, so placing the part there changes the same pixels to the same values.
    for (const Offsets at : plan.Copies)
        if (!canvas.CopyPicture(at.X + partX, at.Y + partY))
            return false;
    return true;
}

} // namespace varonel
