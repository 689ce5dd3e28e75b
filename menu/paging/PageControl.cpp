/*
 * Keeps one number, offset, as the position of page 0's centre; page n lies n * pageSize further
 * on. A held finger shifts offset directly, while a release picks a page through GoTo(), which
 * sets targetOffset for the untouched frames to ease towards. The page size and visible range
 * enter targetOffset only inside GoTo(), so set them first and then call GoTo() to bring a page
 * into place.
 */
#include "menu/paging/PageControl.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace menu {

// pageCount starts at 1 and SetPageCount() refuses less, so the upper bound never drops below 0,
// as std::clamp requires.
int PageControl::clampPage(int page) const { return std::clamp(page, 0, pageCount - 1); }

// Without an engine both times are 0: dragging still works, a release after any travel counts as a
// flick, and the easing stands still until offset is within snapThreshold.
bool PageControl::Update(bool isTouched, float touchPosition) {
    engine::Engine* e = engine::Engine::currentOrNull();
    return Update(isTouched, touchPosition, e ? e->time().gameTime() : 0.0, e ? e->time().deltaTime() : 0.0f);
}

// The first touched frame only records where the finger is; offset moves from the second on. A
// release is judged by the last touched position, so touchPosition is ignored when isTouched is
// false.
bool PageControl::Update(bool isTouched, float touchPosition, double now, float frameTime) {
    if (isTouched) {
        if (!wasTouched) {
            touchBeginPosition = lastTouchPosition = touchPosition;
            touchBeginTime = now;
            wasTouched = true;
        } else {
            offset += touchPosition - lastTouchPosition;
            lastTouchPosition = touchPosition;
        }
        return false;
    }
    bool changed = false;
    if (wasTouched) {
        const double duration = now - touchBeginTime;
        const float travel = lastTouchPosition - touchBeginPosition;
        // A flick must be both short and fast. With the default threshold, -0.15 in 0.1 s is a
        // speed of 1.5 > 0.5 and goes to the next page; 0.08 in 0.2 s is 0.4 and counts as a drag.
        // A duration of 0 is handled apart to avoid dividing by it.
        const bool flick = duration <= swipeTimeThreshold &&
                           (duration <= 0.0 ? travel != 0.0f : std::fabs(travel) / duration > swipeThreshold);
        if (flick) {
            changed = travel < 0.0f ? GoToNext() : GoToPrevious();
        } else {
            changed = GoTo(GetPageInCenter(), true);
        }
        wasTouched = false;
    }
    if (offset != targetOffset) {
        if (std::fabs(offset - targetOffset) > snapThreshold) {
            const float limit = maxSpeed * frameTime;
            // Covers a share of the remaining way, capped by maxSpeed. At 0.02 s a frame and a
            // distance of 1 the share is 0.1, but the cap of 3 * 0.02 cuts it to 0.06. The min
            // keeps a long frame from overshooting.
            const float step = (targetOffset - offset) * std::min(1.0f, 5.0f * frameTime);
            offset += std::clamp(step, -limit, limit);
        } else {
            offset = targetOffset;
        }
    }
    return changed;
}

// Sets the target even when the page stays the same, which is what brings a dragged page back, for
// instance after a flick past the last one. The result tells only whether the page number changed.
bool PageControl::GoTo(int page, bool animate) {
    page = clampPage(page);
    const bool changed = page != currentPage;
    currentPage = page;
    targetOffset = GetOffsetForPage(page);
    if (!animate) offset = targetOffset;
    return changed;
}

int PageControl::GetFirstVisiblePage() const {
    return clampPage(static_cast<int>(std::floor((visibleStart - offset + pageSize / 2.0f) / pageSize)));
}

int PageControl::GetLastVisiblePage() const {
    return clampPage(static_cast<int>(std::ceil((visibleEnd - offset + pageSize / 2.0f) / pageSize)));
}

int PageControl::GetPageInCenter() const {
    return clampPage(static_cast<int>(std::floor(((visibleStart + visibleEnd + pageSize) / 2.0f - offset) / pageSize)));
}

void PageControl::ResetTouch() {
    wasTouched = false;
    lastTouchPosition = touchBeginPosition = 0.0f;
    GoTo(currentPage, true);
}

// Shrinking the row below the current page eases to the new last one: from page 4 of 5, a count of
// 3 leads to page 2.
void PageControl::SetPageCount(int count) {
    if (count <= 0) {
        engine::Log::error("pageCount must be > 0, was:" + std::to_string(count));
        return;
    }
    pageCount = count;
    if (currentPage >= pageCount) GoTo(pageCount - 1, true);
}

void PageControl::SetPageSize(float size) {
    // Written as a negation so that NaN is refused too; pageSize is a divisor in the page lookups.
    if (!(size > 0.0f)) {
        engine::Log::error("pageSize must be > 0.0, was:" + std::to_string(size));
        return;
    }
    pageSize = size;
}

void PageControl::SetVisibleRange(float start, float end) {
    if (!(start < end)) {
        engine::Log::error("visibleStart must be < visibleEnd");
        return;
    }
    visibleStart = start;
    visibleEnd = end;
}

void PageControl::SetSwipeThreshold(float threshold) {
    if (!(threshold > 0.0f)) {
        engine::Log::error("swipeThreshold must be > 0.0");
        return;
    }
    swipeThreshold = threshold;
}

void PageControl::SetSnapThreshold(float threshold) {
    if (!(threshold > 0.0f)) {
        engine::Log::error("snapThreshold must be > 0.0");
        return;
    }
    snapThreshold = threshold;
}

void PageControl::SetMaxSpeed(float speed) {
    // A speed of 0 would hold every easing step at 0, and a negative one would give std::clamp
    // reversed bounds.
    if (!(speed > 0.0f)) {
        engine::Log::error("maxSpeed must be > 0.0");
        return;
    }
    maxSpeed = speed;
}

}  // namespace menu
