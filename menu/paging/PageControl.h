#pragma once

namespace menu {

// Sideways paging fed with the finger's position each frame: the content follows the finger,
// a quick flick turns one page, a slow drag snaps to the page nearest the window's centre, and
// the offset eases towards the chosen page. Positions are in whatever unit the owner picks.
class PageControl {
public:
    static constexpr float swipeTimeThreshold = 0.2f;

    virtual ~PageControl() = default;

    // One frame, with the engine's game time and frame time. True when a release in this
    // frame changed the page.
    virtual bool Update(bool isTouched, float touchPosition);
    // The same with the clock given.
    bool Update(bool isTouched, float touchPosition, double now, float frameTime);
    virtual bool GoTo(int page, bool animate);
    virtual bool GoToNext() { return GoTo(currentPage + 1, true); }
    virtual bool GoToPrevious() { return GoTo(currentPage - 1, true); }
    virtual int GetFirstVisiblePage() const;
    virtual int GetLastVisiblePage() const;
    virtual int GetPageInCenter() const;
    virtual float GetPagePosition(int page) const { return offset + static_cast<float>(page) * pageSize; }
    virtual int GetCurrentPage() const { return currentPage; }
    // Forgets a drag and eases back to the current page (call it when a new touch begins).
    virtual void ResetTouch();
    virtual int GetPageCount() const { return pageCount; }
    virtual void SetPageCount(int count);
    virtual float GetPageSize() const { return pageSize; }
    virtual void SetPageSize(float size);
    virtual float GetVisibleStart() const { return visibleStart; }
    virtual float GetVisibleEnd() const { return visibleEnd; }
    virtual void SetVisibleRange(float start, float end);
    virtual float GetSwipeThreshold() const { return swipeThreshold; }
    virtual void SetSwipeThreshold(float threshold);
    virtual float GetSnapThreshold() const { return snapThreshold; }
    virtual void SetSnapThreshold(float threshold);
    virtual float GetMaxSpeed() const { return maxSpeed; }
    virtual void SetMaxSpeed(float speed);

    float GetOffsetForPage(int page) const { return -static_cast<float>(page) * pageSize + (visibleStart + visibleEnd) / 2.0f; }
    float GetOffset() const { return offset; }

private:
    int clampPage(int page) const;

    int pageCount = 1;
    float pageSize = 1.0f;
    float visibleStart = 0.0f;
    float visibleEnd = 1.0f;
    float swipeThreshold = 0.5f;
    float snapThreshold = 0.001f;
    float maxSpeed = 3.0f;
    int currentPage = 0;
    float offset = 0.0f;
    float targetOffset = 0.0f;
    float lastTouchPosition = 0.0f;
    float touchBeginPosition = 0.0f;
    bool wasTouched = false;
    double touchBeginTime = 0.0;
};

}  // namespace menu
