/*
 * Ties each source to at most one backend voice: Play starts it, Stop and disabling end it, and
 * voice_ (0 for none) lets later calls reach it.
 */
#include "host/audio.h"

#include <algorithm>

#include "host/game_object.h"
#include "host/runtime.h"

namespace tabby {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend* backend = runtime().audioBackend();
    // The clamped volume is kept even with no voice, and the next Play passes it on.
    if (backend != nullptr && voice_ != 0) backend->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        runtime().log().LogWarning("AudioSource on '" + gameObject()->name() + "' is disabled: Play ignored");
        return;
    }
    AudioBackend* backend = runtime().audioBackend();
    if (backend == nullptr) return;
    // voice_ is overwritten next, so the old sound must end while its handle is still known.
    if (voice_ != 0) backend->Stop(voice_);
    voice_ = backend->Play(clip, loop, volume_);
}

void AudioSource::Stop() {
    AudioBackend* backend = runtime().audioBackend();
    if (backend != nullptr && voice_ != 0) backend->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = runtime().audioBackend();
    return backend != nullptr && voice_ != 0 && backend->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace tabby
