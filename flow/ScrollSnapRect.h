#pragma once
// A page-snapping pager over a ScrollRect on the same object: the content's children are the
// pages, one page size apart. A release snaps to the nearest page, a short fast swipe turns
// one page, the previous / next buttons turn one page, and the indicator icons show the page
// in view. Each time the list opens it jumps to the page of its pack's next level.

#include <string>

#include "host/component.h"
#include "host/math.h"
#include "host/ui_events.h"

namespace tabby {

class Button;
class ScrollRect;
class Transform;

class ScrollSnapRect : public UpdatingComponent, public UiDragHandler {
public:
    static constexpr const char* kConfusingDirection =
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.";

    int TypeN = 1;                             // the pack whose progress picks the opening page
    float fastSwipeThresholdTime = 0.3f;       // real seconds
    int fastSwipeThresholdDistance = 100;      // content units
    float decelerationRate = 10;               // glide: share of the way per second
    Button* prevButton = nullptr;
    Button* nextButton = nullptr;
    Transform* pageSelectionIcons = nullptr;   // one Image child per page
    std::string unselectedPage;
    std::string selectedPage;

    int currentPage() const { return currentPage_; }
    int pageCount() const;
    bool gliding() const { return lerping_; }
    float pageSize() const { return pageSize_; }

    void NextScreen();
    void PreviousScreen();

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void OnFirstActive() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    Vec2 PagePosition(int page) const;
    // How far the content has moved toward later pages from page 0.
    float Progress(Vec2 contentPosition) const;
    int NearestPage() const;
    int ClampPage(int page) const;
    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 p);
    void LayOutPages();
    void JumpToProgressPage();
    void SetPage(int page);
    void LerpToPage(int page);
    void SetPageSelection(int page);

    ScrollRect* scroll_ = nullptr;
    Transform* content_ = nullptr;
    bool ready_ = false;
    bool horizontal_ = true;
    float pageSize_ = 0;
    Vec2 origin_;  // content position that shows page 0
    int currentPage_ = 0;
    int shownSelection_ = -1;
    bool lerping_ = false;
    Vec2 lerpTo_;
    double dragStartTime_ = 0;
    float dragStartProgress_ = 0;
};

}  // namespace tabby
