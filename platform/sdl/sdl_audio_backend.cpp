/*
 * Hands out voice numbers for sounds started on mixer channels and turns them back into channels
 * later. Play finds or loads the clip, starts it on a free channel and writes a fresh number into
 * that channel's slot of channelVoice_. Stop, IsPlaying and SetVolume look the number up there, so
 * a voice whose channel has been reused is simply not found. If the device did not open, Play
 * returns 0, the number that stands for no voice.
 */
#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tabby {
namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::string soundDir, DebugLog& log) : soundDir_(std::move(soundDir)), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.LogWarning(std::string("No sound driver, the game plays silently: ") + SDL_GetError());
        return;
    }
    // The game's clips are all 16-bit mono at 22050 Hz: mixing in their own format loads them
    // without a conversion (the music's took tens of milliseconds of start-up); 512 samples
    // are a 23 ms buffer.
    if (Mix_OpenAudio(kClipRate, AUDIO_S16SYS, 1, 512) != 0) {
        log_.LogWarning(std::string("No sound device, the game plays silently: ") + Mix_GetError());
        // The destructor returns early while open_ is false, so the subsystem is shut down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Chunks are freed after playback has stopped and while the mixer is still open.
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    namespace fs = std::filesystem;
    ChunkHandle chunk;
    bool found = false;
    // The name is tried as given first. The first regular file ends the search, even when it fails
    // to load.
    for (const char* ext : {"", ".wav", ".ogg"}) {
        const fs::path file = fs::path(soundDir_) / (name + ext);
        if (!fs::is_regular_file(file)) continue;
        found = true;
        chunk.reset(Mix_LoadWAV(file.string().c_str()));
        if (!chunk) log_.LogError("Sound " + file.string() + " cannot be loaded: " + Mix_GetError());
        break;
    }
    if (!found) log_.LogError("Sound \"" + name + "\" has no file in " + soundDir_);
    // A failure is kept as null, so later plays neither search the disk nor log again.
    return clips_.emplace(name, std::move(chunk)).first->second.get();
}

AudioBackend::Voice SdlAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    if (!open_) return 0;
    Mix_Chunk* chunk = Clip(clip);
    if (chunk == nullptr) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this sound is dropped
    Mix_Volume(channel, MixerVolume(volume));
    channelVoice_[static_cast<std::size_t>(channel)] = next_;
    return next_++;
}

int SdlAudioBackend::ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlAudioBackend::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

bool SdlAudioBackend::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    // A finished sound keeps its slot until the channel is reused, so the mixer is asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(Voice voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace tabby
