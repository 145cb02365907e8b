#pragma once
// The timing view: a computed timing list on the 720 x 600 virtual page. The
// header at y = 500, the method at y = 480, then the entries from (10, 460) in two
// columns (x = 10 and x = 360), 20 units a line; the solar return and the twelve
// lunar returns below them. A long list runs off the bottom of the page; nothing
// is paged.
#include <optional>

#include "graphics/draw_surface.h"
#include "base/strings.h"
#include "timing/timing_list.h"
#include "engine/chart_record.h"

namespace velmaroon {

// Draws list on draw.target (nothing is drawn without a target), the dates with
// the month names given. A drawing changes nothing but the target.
void drawTimingList(const DrawContext& draw, const TimingList& list, const String (&monthNames)[12]);

// The timing list of the natal chart and options last asked for, computed again
// only when one of them has changed since: the main window's repaints draw the list
// they already have.
class TimingListMemo {
public:
    const TimingList& listFor(const ChartRecord& natal, const TimingListOptions& options);
    // How many lists were computed so far.
    int computations() const { return computations_; }

private:
    std::optional<ChartRecord> natal_;
    TimingListOptions options_;
    TimingList list_;
    int computations_ = 0;
};

}  // namespace velmaroon
