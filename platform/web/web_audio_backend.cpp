/*
 * Passes sound calls straight to the page, which keeps the state of the voices. Voice 0 stands for
 * no voice: stopping it or setting its volume does nothing, and it is never playing.
 */
#include "platform/web/web_audio_backend.h"

#include "platform/web/browser.h"

namespace tabby {

AudioBackend::Voice WebAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    return tabby_audio_play(clip.data(), static_cast<int>(clip.size()), loop ? 1 : 0, volume);
}

void WebAudioBackend::Stop(Voice voice) {
    if (voice != 0) tabby_audio_stop(voice);
}

bool WebAudioBackend::IsPlaying(Voice voice) const { return voice != 0 && tabby_audio_playing(voice) != 0; }

void WebAudioBackend::SetVolume(Voice voice, float volume) {
    if (voice != 0) tabby_audio_volume(voice, volume);
}

}  // namespace tabby
