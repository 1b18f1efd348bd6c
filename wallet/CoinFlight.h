#pragma once
// Coins that fly from where they were won (an opened gift, a watched video's reward) to the
// coin counter, which bumps as each one lands. A fixed pool of coin images made with the
// scene; runs on real time, since the shop that pays a video stops the game clock.

#include <vector>

#include "host/component.h"
#include "host/math.h"
#include "host/single_instance.h"

namespace tabby {

class GameObject;
class Image;
class Transform;

class CoinFlight : public UpdatingComponent {
public:
    inline static SingleInstance<CoinFlight> Instance;

    // Authored: the coin images (inactive children of this cover) and the counter's coin icon.
    std::vector<Image*> coins;
    Transform* counter = nullptr;

    float seconds = 0.65f;  // one coin's flight
    float stagger = 0.07f;  // between two coins leaving
    float bump = 0.35f;     // the counter's growth as a coin lands, a share of its size
    float bumpSeconds = 0.15f;

    // Sends the pool's coins from the UI element `from` to the counter. Nothing flies when
    // the counter is not on the screen.
    void Fly(const GameObject& from);

    int CoinsInFlight() const;
    int Landed() const { return landed_; }  // coins that reached the counter so far

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    struct Flight {
        Vec2 from, bend, to;  // local positions under this cover: start, curve control, end
        float age = 0;        // negative while waiting for its turn
        bool flying = false;
    };

    Vec2 LocalCentre(const GameObject& element) const;
    void Land(std::size_t i);

    std::vector<Flight> flights_;  // one per coin
    float bumpLeft_ = 0;
    int landed_ = 0;
};

}  // namespace tabby
