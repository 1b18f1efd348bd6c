#pragma once
// The audio backend on SDL2_mixer: each sound plays on a mixer channel; clips are WAV (or
// OGG) files under the sound folder, loaded on first use and kept. Without a sound device,
// or without a driver, every Play does nothing, and the log says so once.

#include <map>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/debug_log.h"
#include "platform/sdl/sdl_handles.h"

namespace tabby {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kClipRate = 22050;  // samples per second

    SdlAudioBackend(std::string soundDir, DebugLog& log);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool available() const { return open_; }

    Voice Play(const std::string& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

private:
    Mix_Chunk* Clip(const std::string& name);
    int ChannelOf(Voice voice) const;  // -1 once the channel plays something else

    std::string soundDir_;
    DebugLog& log_;
    bool open_ = false;
    std::map<std::string, ChunkHandle, std::less<>> clips_;  // null: the clip could not be loaded
    std::vector<Voice> channelVoice_;
    Voice next_ = 1;
};

}  // namespace tabby
