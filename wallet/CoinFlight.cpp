/*
 * Animates a pool of coin images along curves to the counter and makes the counter swell at each
 * landing. Fly fills one Flight per coin with its path and a start delay, OnUpdate advances them
 * each frame, and Land retires a coin and starts the swell. flights_ and coins share their
 * indexes, so the pool must not shrink or be reordered while coins fly.
 */
#include "wallet/CoinFlight.h"

#include <algorithm>

#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"

namespace tabby {

namespace {
constexpr float kBendAside = 260;  // canvas units: how far the coins' curves swing out

// Slow at both ends: a quarter of the time covers about 0.16 of the way, half the time exactly
// half.
float Ease(float t) { return t * t * (3 - 2 * t); }

Vec2 Centre(const Rect& r) { return r.min + r.size * 0.5f; }
}  // namespace

void CoinFlight::OnCreate() { Instance.Claim(this); }

void CoinFlight::OnDestroy() { Instance.Release(this); }

// Offset from this cover's centre to the element's, both measured on the canvas; a zero vector
// when either has no UiRect.
Vec2 CoinFlight::LocalCentre(const GameObject& element) const {
    const auto* own = gameObject()->GetComponent<UiRect>();
    const auto* rect = element.GetComponent<UiRect>();
    if (own == nullptr || rect == nullptr) return {};
    return Centre(rect->canvasRect()) - Centre(own->canvasRect());
}

int CoinFlight::CoinsInFlight() const {
    return static_cast<int>(std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return f.flying; }));
}

// A call while coins are still flying restarts the whole pool from the new place.
void CoinFlight::Fly(const GameObject& from) {
    if (counter == nullptr || !counter->gameObject()->activeInHierarchy() || !from.activeInHierarchy()) return;
    flights_.resize(coins.size());  // sized once, the first time
    const Vec2 start = LocalCentre(from);
    const Vec2 end = LocalCentre(*counter->gameObject());
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // The coins fan out to both sides of the straight way and meet at the counter.
        const float side = (static_cast<float>(i % 2) * 2 - 1) * kBendAside * (0.4f + 0.6f * static_cast<float>(i) / static_cast<float>(coins.size()));
        const Vec2 middle = (start + end) * 0.5f;
        // The negative age is the delay: at the default stagger coin 3 starts at -0.21 and moves
        // once that has run up to zero.
        flights_[i] = {start, {middle.x + side, middle.y}, end, -stagger * static_cast<float>(i), true};
        coins[i]->transform()->SetLocalPosition({start.x, start.y, 0});
        coins[i]->gameObject()->SetActive(false);  // shown when its turn comes
    }
}

void CoinFlight::Land(std::size_t i) {
    flights_[i].flying = false;
    coins[i]->gameObject()->SetActive(false);
    ++landed_;
    // Set to the full time, not added to, so landings close together restart the swell instead of
    // piling up.
    bumpLeft_ = bumpSeconds;
}

void CoinFlight::OnUpdate() {
    const float dt = runtime().time().unscaledDeltaTime();
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        if (!f.flying) continue;
        f.age += dt;
        if (f.age < 0) continue;
        if (f.age >= seconds) {
            Land(i);
            continue;
        }
        const float t = Ease(f.age / seconds);
        // A quadratic curve through the bend.
        const Vec2 p = f.from * ((1 - t) * (1 - t)) + f.bend * (2 * (1 - t) * t) + f.to * (t * t);
        coins[i]->transform()->SetLocalPosition({p.x, p.y, 0});
        const float size = 1 - 0.35f * t;  // smaller as it nears the counter's icon
        coins[i]->transform()->SetLocalScale({size, size, 1});
        // Shown only after position and scale are set, so a coin does not flash where its last
        // flight ended.
        coins[i]->gameObject()->SetActive(true);
    }
    if (counter != nullptr && bumpLeft_ > 0) {
        // Stopping at zero makes the last step set a scale of exactly 1.
        bumpLeft_ = std::max(0.0f, bumpLeft_ - dt);
        const float s = 1 + bump * (bumpLeft_ / bumpSeconds);
        counter->SetLocalScale({s, s, 1});
    }
}

}  // namespace tabby
