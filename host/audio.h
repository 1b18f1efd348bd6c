#pragma once
// Audio sources and the backend that plays them. Sounds run on real time: the time scale
// does not pause them. Without a backend nothing plays and isPlaying stays false.

#include <string>

#include "host/component.h"

namespace tabby {

class AudioBackend {
public:
    using Voice = int;  // 0 means none
    virtual ~AudioBackend() = default;
    virtual Voice Play(const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Called once per frame with the frame's real time.
    virtual void Advance(double realSeconds) { (void)realSeconds; }
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy does not share the original's playing sound.
    AudioSource(const AudioSource& other)
        : Component(other), clip(other.clip), loop(other.loop), playOnEnable(other.playOnEnable),
          volume_(other.volume_) {}

    std::string clip;
    bool loop = false;
    bool playOnEnable = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Starts the clip from the beginning; a source that is playing restarts.
    void Play();
    void Stop();
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;  // a disabled source stops, as on a device

private:
    AudioBackend::Voice voice_ = 0;
    float volume_ = 1;
};

}  // namespace tabby
