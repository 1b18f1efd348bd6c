/*
 * Keeps a list of simulated voices next to a log of Play and Stop calls. Play adds to both, Stop
 * logs only a voice that is still in the list, and Advance drops timed voices that have run out
 * without logging them.
 */
#include "platform/headless/recording_audio_backend.h"

#include <algorithm>

namespace tabby {

AudioBackend::Voice RecordingAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    records_.push_back({Action::Play, clip});
    // The length is fixed here, so SetClipLength affects only voices started after it.
    auto length = lengths_.find(clip);
    const bool timed = !loop && length != lengths_.end();
    playing_.push_back({next_, clip, volume, timed, timed ? length->second : 0});
    // Numbers count up and are not reused, so stopping a voice that has already ended finds
    // nothing.
    return next_++;
}

void RecordingAudioBackend::Stop(Voice voice) {
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice == voice; });
    if (it == playing_.end()) return;
    records_.push_back({Action::Stop, it->clip});
    playing_.erase(it);
}

bool RecordingAudioBackend::IsPlaying(Voice voice) const {
    return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice == voice; });
}

void RecordingAudioBackend::SetVolume(Voice voice, float volume) {
    for (Playing& p : playing_) {
        if (p.voice == voice) p.volume = volume;
    }
}

void RecordingAudioBackend::Advance(double realSeconds) {
    // Untimed voices count down too, but the removal below ignores their time.
    for (Playing& p : playing_) p.left -= realSeconds;
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](const Playing& p) { return p.timed && p.left <= 0; }),
                   playing_.end());
}

std::vector<std::string> RecordingAudioBackend::played() const {
    std::vector<std::string> clips;
    for (const Record& r : records_) {
        if (r.action == Action::Play) clips.push_back(r.clip);
    }
    return clips;
}

bool RecordingAudioBackend::IsClipPlaying(const std::string& clip) const {
    return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.clip == clip; });
}

}  // namespace tabby
