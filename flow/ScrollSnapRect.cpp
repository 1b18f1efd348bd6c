/*
 * Pages a ScrollRect's content so that it comes to rest on whole pages. The first activation
 * measures the page size, lays the pages out and jumps to the page of the player's progress; later
 * openings only jump. Arrows and finished drags choose a target page, and OnUpdate glides the
 * content there. Until setup has succeeded, ready_ keeps the paging and drag methods from acting.
 */
#include "flow/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/level_rules.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/scroll_rect.h"
#include "host/settings_store.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"

namespace tabby {

namespace {
// Close enough to stop gliding (squared content units).
constexpr float kArrivedSquared = 0.25f;
}  // namespace

int ScrollSnapRect::pageCount() const { return content_ ? content_->childCount() : 0; }

void ScrollSnapRect::OnFirstActive() {
    scroll_ = gameObject()->GetComponent<ScrollRect>();
    if (scroll_ == nullptr || scroll_->content == nullptr) {
        runtime().log().LogError("ScrollSnapRect on " + gameObject()->name() + " needs a ScrollRect with content");
        return;
    }
    content_ = scroll_->content;
    if (scroll_->vertical && !scroll_->horizontal) {
        horizontal_ = false;
    } else {
        if (scroll_->horizontal == scroll_->vertical) runtime().log().LogWarning(kConfusingDirection);
        horizontal_ = true;
    }
    if (auto* rect = gameObject()->GetComponent<UiRect>()) {
        Vec2 size = rect->canvasRect().size;
        Vec3 scale = transform()->lossyScale();
        // Dividing by the world scale turns the canvas size into local units, in which the pages
        // are placed.
        pageSize_ = horizontal_ ? size.x / scale.x : size.y / scale.y;
    }
    // Page 0's resting position; all page offsets are measured from it, so it is taken before the
    // content is moved.
    origin_ = contentPosition();
    LayOutPages();
    if (prevButton) prevButton->onClick().AddListener([this] { PreviousScreen(); });
    if (nextButton) nextButton->onClick().AddListener([this] { NextScreen(); });
    // Must be set before the jump below, because SetPage returns early without it.
    ready_ = true;
    // No page has this number, so the next SetPageSelection is sure to refresh arrows and icons.
    shownSelection_ = -1;
    JumpToProgressPage();
}

void ScrollSnapRect::OnEnable() {
    // The first opening is handled once the pager has measured itself.
    if (ready_) JumpToProgressPage();
}

void ScrollSnapRect::LayOutPages() {
    for (int i = 0; i < pageCount(); ++i) {
        Transform* page = content_->GetChild(i);
        Vec3 p = page->localPosition();
        if (horizontal_) {
            p.x = static_cast<float>(i) * pageSize_;
        } else {
            // Vertical pages run downwards: at a page size of 800, page 2 lies at y -1600, and
            // PagePosition raises the content by 1600 to show it.
            p.y = -static_cast<float>(i) * pageSize_;
        }
        page->SetLocalPosition(p);
    }
}

void ScrollSnapRect::JumpToProgressPage() {
    const SettingsStore* store = runtime().services().Find<SettingsStore>();
    if (store == nullptr) return;
    int solved = store->GetInt("LevelN" + std::to_string(TypeN));
    if (auto page = ProgressPage(solved)) SetPage(*page);
}

Vec2 ScrollSnapRect::PagePosition(int page) const {
    float offset = static_cast<float>(page) * pageSize_;
    return horizontal_ ? Vec2{origin_.x - offset, origin_.y} : Vec2{origin_.x, origin_.y + offset};
}

// Distance scrolled from page 0, growing towards later pages on either axis.
float ScrollSnapRect::Progress(Vec2 p) const { return horizontal_ ? origin_.x - p.x : p.y - origin_.y; }

int ScrollSnapRect::ClampPage(int page) const { return std::clamp(page, 0, std::max(pageCount() - 1, 0)); }

int ScrollSnapRect::NearestPage() const {
    if (pageSize_ <= 0) return 0;
    // With a page size of 800, a progress of 1700 gives 2.125 and so page 2.
    return ClampPage(static_cast<int>(std::lround(Progress(contentPosition()) / pageSize_)));
}

Vec2 ScrollSnapRect::contentPosition() const { return content_->localPosition().xy(); }

void ScrollSnapRect::SetContentPosition(Vec2 p) {
    Vec3 local = content_->localPosition();
    content_->SetLocalPosition({p.x, p.y, local.z});
}

void ScrollSnapRect::SetPage(int page) {
    if (!ready_) return;
    currentPage_ = ClampPage(page);
    lerping_ = false;
    SetContentPosition(PagePosition(currentPage_));
    SetPageSelection(currentPage_);
}

void ScrollSnapRect::LerpToPage(int page) {
    if (!ready_) return;
    // Changes at once, not on arrival, so a second arrow press during the glide counts on from the
    // target page.
    currentPage_ = ClampPage(page);
    lerpTo_ = PagePosition(currentPage_);
    lerping_ = true;
    // Stops the scroll's own momentum, which would pull against the glide.
    scroll_->velocity = {};
}

void ScrollSnapRect::NextScreen() { LerpToPage(currentPage_ + 1); }
void ScrollSnapRect::PreviousScreen() { LerpToPage(currentPage_ - 1); }

void ScrollSnapRect::OnUpdate() {
    if (!lerping_) return;
    // Each frame covers a share of the remaining way. At a rate of 10, a frame of 0.02 s covers a
    // fifth; the cap keeps a long frame from overshooting.
    float t = std::min(decelerationRate * runtime().time().deltaTime(), 1.0f);
    Vec2 p = contentPosition();
    p = p + (lerpTo_ - p) * t;
    Vec2 left = lerpTo_ - p;
    // Shares of a remainder never quite use it up, so within half a unit the content is set
    // exactly on the target.
    if (left.x * left.x + left.y * left.y < kArrivedSquared) {
        p = lerpTo_;
        lerping_ = false;
        scroll_->velocity = {};
    }
    SetContentPosition(p);
    SetPageSelection(NearestPage());
}

void ScrollSnapRect::OnBeginDrag(const PointerEventData& event) {
    if (!ready_) return;
    // The finger takes over from a glide under way.
    lerping_ = false;
    dragStartTime_ = event.realtime;
    dragStartProgress_ = Progress(contentPosition());
}

void ScrollSnapRect::OnDrag(const PointerEventData&) {
    if (ready_) SetPageSelection(NearestPage());
}

void ScrollSnapRect::OnEndDrag(const PointerEventData& event) {
    if (!ready_) return;
    float moved = Progress(contentPosition()) - dragStartProgress_;
    // A swipe is quick, longer than the threshold and shorter than a page. A drag of a page or
    // more goes by position instead, so it can cross several pages.
    bool fast = event.realtime - dragStartTime_ < fastSwipeThresholdTime &&
                std::fabs(moved) > static_cast<float>(fastSwipeThresholdDistance) && std::fabs(moved) < pageSize_;
    if (fast) {
        // Steps from currentPage_, not the nearest page, so a short flick still turns the page.
        LerpToPage(moved > 0 ? currentPage_ + 1 : currentPage_ - 1);
    } else {
        LerpToPage(NearestPage());
    }
}

void ScrollSnapRect::SetPageSelection(int page) {
    // Called on every gliding or dragging frame, so it does work only when the page changes.
    if (page == shownSelection_ || pageSelectionIcons == nullptr) return;
    shownSelection_ = page;
    // An arrow shows only where there is a page to go to.
    if (prevButton) prevButton->gameObject()->SetActive(ClampPage(page - 1) != page);
    if (nextButton) nextButton->gameObject()->SetActive(ClampPage(page + 1) != page);
    for (int i = 0; i < pageSelectionIcons->childCount(); ++i) {
        if (auto* icon = pageSelectionIcons->GetChild(i)->gameObject()->GetComponent<Image>()) {
            icon->sprite = i == page ? selectedPage : unselectedPage;
        }
    }
}

}  // namespace tabby
