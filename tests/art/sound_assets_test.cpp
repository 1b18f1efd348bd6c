// The shipped sounds: format, levels, seamless loops, one key, and in step with their note lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/art/wav_reader.h"
#include "tools/synth/note_list.h"
#include "tools/synth/renderer.h"

namespace tabby::test {
namespace {

const std::string kSoundDir = std::string(TABBY_SOURCE_DIR) + "/assets/sound/";

// One entry of sounds.json with its decoded samples. The file is relative to kSoundDir, and source
// names the note list it was rendered from, such as "src/" plus a file name.
struct Sound {
    std::string name, file, source;
    bool loop = false;
    Wav wav;
};

double PeakDb(const Wav& wav) {
    // Starting at 1 keeps the logarithm finite: an all-zero sound reads about -90 dB instead of
    // minus infinity.
    int loudest = 1;
    for (std::int16_t s : wav.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return 20 * std::log10(loudest / 32767.0);
}

// Looks at neighbouring samples inside the half-open range from..to, so the step into the first
// sample is not counted.
int LargestStep(const Wav& wav, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t i = from + 1; i < to; ++i) largest = std::max(largest, std::abs(wav.samples[i] - wav.samples[i - 1]));
    return largest;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class SoundAssets : public ::testing::Test {
protected:
    // Runs once for the whole suite, so each file is decoded a single time and the tests share
    // sounds_ without changing it. A failed assertion leaves this function at once, keeping just
    // the sounds loaded before it.
    static void SetUpTestSuite() {
        std::ifstream file(kSoundDir + "sounds.json");
        ASSERT_TRUE(file) << "assets/sound/sounds.json is missing";
        const nlohmann::json list = nlohmann::json::parse(file);
        for (const auto& entry : list.at("sounds")) {
            // The braces fill Sound in member order, so reordering its fields would mix up the
            // values; the empty wav is filled in below.
            Sound sound{entry.at("name"), entry.at("file"), entry.at("source"), entry.at("loop"), {}};
            auto wav = ReadWav(kSoundDir + sound.file);
            ASSERT_TRUE(wav.ok()) << wav.error();
            sound.wav = std::move(wav.value());
            sounds_.push_back(std::move(sound));
        }
    }
    static std::vector<Sound> sounds_;
};
std::vector<Sound> SoundAssets::sounds_;

TEST_F(SoundAssets, AreSixteenBitMonoAtAGameRate) {
    ASSERT_FALSE(sounds_.empty());
    for (const Sound& s : sounds_) {
        EXPECT_EQ(s.wav.channels, 1) << s.name;
        EXPECT_EQ(s.wav.bitsPerSample, 16) << s.name;
        EXPECT_TRUE(s.wav.sampleRate == 22050 || s.wav.sampleRate == 44100) << s.name;
        EXPECT_FALSE(s.wav.samples.empty()) << s.name;
    }
}

TEST_F(SoundAssets, AreQuietWithMusicBelowEveryEffect) {
    // Both starting values lie outside the accepted range of peaks, so the first sound of each
    // kind replaces them.
    double quietestEffect = 0, loudestMusic = -100;
    for (const Sound& s : sounds_) {
        const double peak = PeakDb(s.wav);
        // In samples, -5.5 dB is a peak of about 17400 and -20 dB one of about 3277.
        EXPECT_LE(peak, -5.5) << s.name << " is too loud";
        EXPECT_GE(peak, -20.0) << s.name << " is too faint";
        if (s.loop) loudestMusic = std::max(loudestMusic, peak);
        else quietestEffect = std::min(quietestEffect, peak);
    }
    // If the quietest effect peaks at -10 dB, the loudest music must stay below -13 dB.
    EXPECT_LT(loudestMusic, quietestEffect - 3);
}

TEST_F(SoundAssets, MusicLoopsAreShortAndSeamless) {
    int loops = 0;
    for (const Sound& s : sounds_) {
        if (!s.loop) continue;
        ++loops;
        const Wav& w = s.wav;
        const double seconds = static_cast<double>(w.samples.size()) / w.sampleRate;
        EXPECT_GE(seconds, 20.0) << s.name;
        EXPECT_LE(seconds, 40.0) << s.name;
        // Across the seam the wave moves no more than it does on either side of it.
        const std::size_t n = w.samples.size();
        // The largest step within 400 samples on either side of the seam tells how fast this wave
        // normally moves there.
        const int around = std::max(LargestStep(w, n - 400, n), LargestStep(w, 0, 400));
        // The jump from last sample to first may be half as large again, plus 2 for rounding: with
        // a largest step of 100, up to 152 passes.
        EXPECT_LE(std::abs(w.samples.back() - w.samples.front()), around * 3 / 2 + 2) << s.name;
    }
    EXPECT_EQ(loops, 2);
}

TEST_F(SoundAssets, EffectsStartAndEndInSilence) {
    for (const Sound& s : sounds_) {
        if (s.loop) continue;
        // An effect that began or ended away from zero would click.
        EXPECT_LE(std::abs(s.wav.samples.front()), 2) << s.name;
        EXPECT_LE(std::abs(s.wav.samples.back()), 33) << s.name;  // -60 dBFS
    }
}

// Renders every note list afresh and compares it with the shipped wav, so editing a list without
// rendering it again fails here. Names are checked both ways: each take must be listed, and each
// listed sound must have a take.
TEST_F(SoundAssets, MatchTheirNoteListsAndStayInCMajorPentatonic) {
    std::map<std::string, const Sound*> byName;
    // The pointers stay valid because sounds_ does not grow after the suite's setup.
    for (const Sound& s : sounds_) byName[s.name] = &s;
    std::set<std::string> rendered;
    const std::set<int> pentatonic = {0, 2, 4, 7, 9};  // C D E G A
    for (const auto& entry : std::filesystem::directory_iterator(kSoundDir + "src")) {
        const std::string stem = entry.path().stem().string();
        auto takes = synth::ParseNoteList(ReadText(entry.path().string()));
        ASSERT_TRUE(takes.ok()) << entry.path() << ": " << takes.error();
        for (const synth::Take& take : takes.value()) {
            // A take without its own name is known by its file's stem.
            const std::string name = take.name.empty() ? stem : take.name;
            rendered.insert(name);
            for (const synth::Part& part : take.song.parts) {
                for (const synth::Note& note : part.notes) {
                    // The remainder drops the octave: 64 gives 4, an E, and passes, while 61 gives
                    // 1 and fails.
                    EXPECT_TRUE(pentatonic.count(note.midi % 12)) << name << " plays midi note " << note.midi;
                }
            }
            // Must stop the test here, since looking up an unknown name with [] below would insert
            // a null pointer and then dereference it.
            ASSERT_TRUE(byName.count(name)) << name << " is rendered but not listed in sounds.json";
            const Sound& sound = *byName[name];
            EXPECT_EQ(sound.source, "src/" + entry.path().filename().string()) << name;
            EXPECT_EQ(sound.loop, take.song.loop) << name;
            EXPECT_EQ(sound.wav.sampleRate, take.song.sampleRate) << name;
            const std::vector<float> fresh = synth::RenderSong(take.song);
            // Equal lengths are required before the loop, which indexes both arrays with one
            // counter.
            ASSERT_EQ(fresh.size(), sound.wav.samples.size()) << name << " is stale: run tabby-synth";
            int worst = 0;
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                // Scales floats to 16-bit range before comparing; a difference of up to 2 steps is
                // tolerated.
                worst = std::max(worst, std::abs(static_cast<int>(std::lround(fresh[i] * 32767)) - sound.wav.samples[i]));
            }
            EXPECT_LE(worst, 2) << name << " is stale: run tabby-synth";
        }
    }
    for (const Sound& s : sounds_) EXPECT_TRUE(rendered.count(s.name)) << s.name << " has no note list";
}

// Catches wavs left behind after their entry was removed. The opposite case, an entry without a
// readable file, already fails in the suite's setup. The directory walk does not descend, so src
// is not searched.
TEST_F(SoundAssets, EveryWavFileIsListed) {
    std::set<std::string> listed;
    for (const Sound& s : sounds_) listed.insert(s.file);
    for (const auto& entry : std::filesystem::directory_iterator(kSoundDir)) {
        if (entry.path().extension() == ".wav") {
            EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
        }
    }
}

}  // namespace
}  // namespace tabby::test
