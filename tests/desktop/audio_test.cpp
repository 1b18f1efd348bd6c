// Sounds through SDL2_mixer, heard through SDL's disk driver (the mix goes to a file), and
// a machine without sound carrying on silently.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "host/audio.h"
#include "host/runtime.h"
#include "platform/sdl/sdl_audio_backend.h"

namespace tabby {
namespace {

// Each test gets its own temporary folder, which holds the WAV clips it writes and the raw file
// the mix lands in. SetUp points SDL at that file through environment variables, so a backend must
// be constructed after it. The tests play clips, wait in real time while the mixer runs, and let
// the backend go out of scope before LoudestSample reads the file. The backends report problems to
// the log of the fixture's Runtime, where the tests count them.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() / ("tabby-audio-" + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
        mix_ = (dir_ / "mix.raw").string();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", mix_.c_str(), 1);
    }
    // The variables belong to the whole process, so they are cleared to keep a later test from
    // inheriting a path in a deleted folder.
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(dir_);
    }

    // A 16-bit mono WAV of a sine tone.
    void WriteTone(const std::string& name, double seconds, double hertz = 440) {
        const int rate = 22050;
        // One sample per tick of the rate: 0.5 seconds gives 11025 samples, or 22050 bytes.
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hertz * static_cast<double>(i) / rate));
        }
        std::ofstream out(dir_ / (name + ".wav"), std::ios::binary);
        // Both lambdas write a value's bytes in host order, which matches WAV's little-endian
        // fields on a little-endian machine.
        const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
        // samples, so 22086 for half a second.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    }

    // The loudest sample the disk driver wrote (16-bit, as the mixer is opened).
    int LoudestSample() const {
        std::ifstream in(mix_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int loudest = 0;
        // Stopping at i + 1 drops an odd last byte. An absent or empty file gives no bytes at all
        // and so a loudness of 0.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i, 2);
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        return loudest;
    }

    std::filesystem::path dir_;
    std::string mix_;
    Runtime runtime_;
};

TEST_F(AudioTest, APlayedSoundReachesTheDevice) {
    WriteTone("tone", 0.5);
    {
        SdlAudioBackend backend(dir_.string(), runtime_.log());
        ASSERT_TRUE(backend.available());
        runtime_.SetAudioBackend(&backend);
        auto* source = runtime_.CreateObject("Click")->AddComponent<AudioSource>();
        source->clip = "tone";
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // The wait is shorter than the 0.5 second tone, so the sound is still going when the
        // backend is torn down.
        SDL_Delay(300);
        // The runtime outlives this block, so it must drop its pointer before the backend is
        // destroyed.
        runtime_.SetAudioBackend(nullptr);
    }
    // A quarter of the tone's peak of 8000, which leaves room for resampling and volume.
    EXPECT_GT(LoudestSample(), 2000);
}

TEST_F(AudioTest, TheGamesClickAndCatMoveAreHeard) {
    for (const char* clip : {"click", "cat_move_1"}) {
        {
            SdlAudioBackend backend(std::string(TABBY_SOURCE_DIR) + "/assets/sound", runtime_.log());
            ASSERT_TRUE(backend.available());
            EXPECT_NE(backend.Play(clip, false, 1), 0) << clip;
            SDL_Delay(250);
        }
        EXPECT_GT(LoudestSample(), 1000) << clip;
        // Without this, the second clip could pass on the loudness left by the first.
        std::filesystem::remove(mix_);
    }
    EXPECT_EQ(runtime_.log().Count(LogLevel::Error), 0u);
}

TEST_F(AudioTest, NothingPlayedIsSilence) {
    {
        SdlAudioBackend backend(dir_.string(), runtime_.log());
        ASSERT_TRUE(backend.available());
        SDL_Delay(200);
    }
    // LoudestSample also returns 0 for an absent file, so silence only counts once the file is
    // known to exist.
    ASSERT_TRUE(std::filesystem::exists(mix_));
    EXPECT_EQ(LoudestSample(), 0);
}

TEST_F(AudioTest, ShortSoundsEndLoopsGoOnUntilStopped) {
    WriteTone("blip", 0.05);
    WriteTone("music", 0.1, 330);
    SdlAudioBackend backend(dir_.string(), runtime_.log());
    ASSERT_TRUE(backend.available());
    const auto blip = backend.Play("blip", false, 1);
    const auto music = backend.Play("music", true, 0.5f);
    EXPECT_TRUE(backend.IsPlaying(blip));
    // Eight times the blip's 0.05 seconds and four times the music's 0.1, so only looping can keep
    // the music playing.
    SDL_Delay(400);
    EXPECT_FALSE(backend.IsPlaying(blip));
    EXPECT_TRUE(backend.IsPlaying(music));
    backend.Stop(music);
    EXPECT_FALSE(backend.IsPlaying(music));
    // Play returns 0 when nothing starts, so that handle must never count as playing.
    EXPECT_FALSE(backend.IsPlaying(0));
}

TEST_F(AudioTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    SdlAudioBackend backend(dir_.string(), runtime_.log());
    EXPECT_EQ(backend.Play("nothing", false, 1), 0);
    // The second request fails the same way but must not add to the error count checked below.
    EXPECT_EQ(backend.Play("nothing", false, 1), 0);
    EXPECT_EQ(runtime_.log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(runtime_.log().ContainsPart("\"nothing\"", LogLevel::Error));
}

TEST_F(AudioTest, WithoutASoundDriverTheGameGoesOnSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The clip exists, so the missing driver is the only reason for the silence.
    WriteTone("tone", 0.2);
    SdlAudioBackend backend(dir_.string(), runtime_.log());
    EXPECT_FALSE(backend.available());
    runtime_.SetAudioBackend(&backend);
    auto* source = runtime_.CreateObject("Music")->AddComponent<AudioSource>();
    source->clip = "tone";
    source->loop = true;
    // Three attempts across three frames, yet the log may hold just one warning.
    for (int i = 0; i < 3; ++i) {
        source->Play();
        runtime_.RunFrame(1.0 / 60);
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(runtime_.log().Count(LogLevel::Warning), 1u) << "said once";
    EXPECT_TRUE(runtime_.log().ContainsPart("plays silently", LogLevel::Warning));
    runtime_.SetAudioBackend(nullptr);
}

}  // namespace
}  // namespace tabby
