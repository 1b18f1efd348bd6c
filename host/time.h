#pragma once
// Frame time, frame counter and the two clocks. The game clock advances by the frame's real
// time multiplied by the time scale; the real clock ignores the time scale.

#include <cstdint>

namespace tabby {

class Time {
public:
    float deltaTime() const { return deltaTime_; }             // game seconds of this frame
    float unscaledDeltaTime() const { return realDelta_; }     // real seconds of this frame
    double time() const { return gameTime_; }                  // game clock, seconds
    double unscaledTime() const { return realTime_; }          // real clock, seconds
    std::int64_t frameCount() const { return frame_; }         // 1 in the first frame
    float timeScale() const { return timeScale_; }
    // 0 stops the game clock and everything that waits on it; negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Called by the frame loop at the start of every frame.
    void BeginFrame(double realSeconds) {
        ++frame_;
        realDelta_ = static_cast<float>(realSeconds);
        deltaTime_ = static_cast<float>(realSeconds * timeScale_);
        realTime_ += realSeconds;
        gameTime_ += realSeconds * timeScale_;
    }

private:
    float deltaTime_ = 0;
    float realDelta_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    std::int64_t frame_ = 0;
    float timeScale_ = 1;
};

}  // namespace tabby
