#pragma once
// Sound through the page's WebAudio context. Clips are fetched and decoded by the page on
// first use (the bundle carries them as Ogg Opus); a voice asked for before its clip is ready
// starts when it is. Phones only let the context start inside a gesture: the page starts it
// on the first touch, and until then voices are silent but keep their state.

#include "host/audio.h"

namespace tabby {

class WebAudioBackend : public AudioBackend {
public:
    Voice Play(const std::string& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
};

}  // namespace tabby
