// The note-list synth: parsing, timing, pitch, loops and the WAV it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/synth/note_list.h"
#include "tools/synth/renderer.h"
#include "tools/synth/wav_file.h"

namespace tabby::synth {
namespace {

// Stops at the first doubt: a failed parse is recorded as a test failure and gives an empty Song,
// while a list with more or fewer than one take gives an empty Song without a failure of its own.
// Tests that use it therefore rely on their later checks of parts or samples.
Song ParseOne(const std::string& text) {
    auto takes = ParseNoteList(text);
    EXPECT_TRUE(takes.ok()) << (takes.ok() ? "" : takes.error());
    if (!takes.ok() || takes.value().size() != 1) return {};
    return takes.value()[0].song;
}

// With no decay and full sustain the level stays flat between attack and release, so pitch and
// length can be measured simply. The 0.04 release is the tail counted in the effect length test,
// and the closing newline lets a part line follow directly.
const std::string kSine = "instrument tone wave=sine attack=0.005 decay=0 sustain=1 release=0.04\n";

// Zero crossings from below over a stretch of samples, turned into a frequency.
double MeasuredFrequency(const std::vector<float>& samples, std::size_t from, std::size_t to, int rate) {
    int rising = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (rising == 0) first = i;
            last = i;
            ++rising;
        }
    }
    // Counted crossings enclose one period fewer than their number: three rising crossings at
    // samples 100, 150 and 200 span two periods, so at 22050 per second that is 2 * 22050 / 100 =
    // 441 Hz. With fewer than two crossings first equals last, and returning 0 avoids the division
    // by zero.
    return rising < 2 ? 0 : (rising - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

// The table fixes C-1 at 0 and twelve numbers per octave, so C4 is 12 * 5 = 60 and G9 is 12 * 10 +
// 7 = 127. A10 would be 141, past the top of the MIDI range, and yields -1 like the malformed
// names.
TEST(PitchToMidi, ReadsNamesSharpsFlatsAndOctaves) {
    const struct {
        const char* name;
        int midi;
    } cases[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"C-1", 0},
                 {"G9", 127}, {"H4", -1}, {"C", -1}, {"Cx4", -1}, {"A10", -1}, {"c4", -1}};
    for (const auto& c : cases) EXPECT_EQ(PitchToMidi(c.name), c.midi) << c.name;
    EXPECT_NEAR(MidiToFrequency(69), 440.0, 1e-9);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(MidiToFrequency(60), 261.6256, 1e-3);
}

TEST(ParseNoteList, ReportsTheLineOfEachMistake) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"tempo fast\n", "line 1: \"fast\" is not a number"},
        {"tempo 90\nrate 100\n", "line 2: rate must lie between 8000 and 96000"},
        {"C4:1\n", "line 1: notes before any \"part\""},
        {"part piano\n", "line 1: unknown instrument \"piano\""},
        {"instrument a\npart a\n  Q4:1\n", "line 3: unknown pitch \"Q4\""},
        {"instrument a\npart a\n  C4:0\n", "line 3: bad length in \"C4:0\""},
        {"instrument a\npart a\n  C4\n", "line 3: \"C4\" is not PITCH:BEATS"},
        {"instrument a wave=organ\n", "line 1: bad value for wave: \"organ\""},
        {"instrument a shine=2\n", "line 1: unknown instrument setting \"shine\""},
        {"instrument a sustain=2\n", "line 1: bad value for sustain: \"2\""},
        {"instrument a\ninstrument a\n", "line 2: instrument \"a\" is defined twice"},
        {"instrument a\npart a\n  [ C4:1\n  D4:1\n", "line 3: \"[\" is never closed"},
        {"instrument a\npart a\n  C4:1 ]x2\n", "line 3: \"]\" without \"[\""},
        {"instrument a\npart a\n  [ C4:1 ]x1.5\n", "line 3: bad repeat count \"1.5\""},
        {"loop\ninstrument a\npart a\n  C4:1\n", "line 4: a loop needs its length in beats"},
        {"instrument a\n", "line 1: no part to play"},
        {"peak 3\n", "line 1: peak is in dBFS and cannot exceed 0"},
        {"instrument a\npart a\n  C4:1\ntake b\n", "line 4: parts before the first \"take\""},
        {"instrument a\ntake b\npart a\n C4:1\ntake b\n", "line 5: take \"b\" appears twice"},
    };
    for (const auto& c : cases) {
        auto result = ParseNoteList(c.text);
        // Has to be an ASSERT, because error() is read next and only a failed result has one to
        // compare.
        ASSERT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error(), c.expected) << c.text;
    }
}

TEST(ParseNoteList, PlacesNotesChordsRestsAndRepeats) {
    // Beats by hand: C4 fills 0 to 1, the rest runs to 1.5, the chord to 2, three passes of 1.5
    // beats reach 6.5, and D5 starts there. The bar sign takes no time, and a length may be a
    // fraction.
    Song song = ParseOne(kSine + "part tone volume=0.5\n  C4:1 | r:0.5 E4+G4:1/2@0.7\n  [ A4:1 [ B4:0.25 ]x2 ]x3 D5:1\n");
    ASSERT_EQ(song.parts.size(), 1u);
    EXPECT_DOUBLE_EQ(song.parts[0].volume, 0.5);
    const std::vector<Note>& notes = song.parts[0].notes;
    // A chord adds one note per pitch with a shared start, and a rest adds none. The repeats thus
    // begin at index 3, with three notes per pass.
    ASSERT_EQ(notes.size(), 1u + 2u + 3u * 3u + 1u);
    EXPECT_EQ(notes[0].midi, 60);
    EXPECT_DOUBLE_EQ(notes[1].startBeat, 1.5);
    EXPECT_DOUBLE_EQ(notes[2].startBeat, 1.5);
    EXPECT_DOUBLE_EQ(notes[2].lengthBeats, 0.5);
    EXPECT_DOUBLE_EQ(notes[2].velocity, 0.7);
    // each pass of the outer repeat is A4, B4, B4 and lasts 1.5 beats from beat 2
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(notes[3 + pass * 3].midi, 69);
        EXPECT_DOUBLE_EQ(notes[3 + pass * 3].startBeat, 2 + 1.5 * pass);
        // Index 5 is the second B4 of the first pass: 2 + 1 for A4 + 0.25 for the first B4.
        EXPECT_DOUBLE_EQ(notes[5 + pass * 3].startBeat, 3.25 + 1.5 * pass);
    }
    EXPECT_EQ(notes.back().midi, 74);
    EXPECT_DOUBLE_EQ(notes.back().startBeat, 6.5);
}

TEST(ParseNoteList, TakesShareSettingsAndInstrumentsButNotParts) {
    auto takes = ParseNoteList("tempo 90\n" + kSine + "take low\npart tone\n  C4:1\ntake high\npart tone\n  C5:1 D5:1\n");
    ASSERT_TRUE(takes.ok()) << takes.error();
    ASSERT_EQ(takes.value().size(), 2u);
    EXPECT_EQ(takes.value()[0].name, "low");
    EXPECT_EQ(takes.value()[1].name, "high");
    EXPECT_EQ(takes.value()[1].song.tempo, 90);
    EXPECT_EQ(takes.value()[0].song.parts.size(), 1u);
    EXPECT_EQ(takes.value()[1].song.parts[0].notes.size(), 2u);
    // Beats count from zero in each take. Had the clock run on from the take before, D5 would
    // start at 2.
    EXPECT_DOUBLE_EQ(takes.value()[1].song.parts[0].notes[1].startBeat, 1);
}

TEST(RenderSong, LoopLastsExactlyItsBeatsAndEffectsLastUntilTheirTail) {
    Song loop = ParseOne("rate 22050\ntempo 120\nloop\nlength 8\n" + kSine + "part tone\n  C4:2\n");
    // The note ends at beat 2, so the remaining six beats are silence that must still be written.
    EXPECT_EQ(RenderSong(loop).size(), 4u * 22050u);  // 8 beats at 120 per minute
    Song effect = ParseOne("rate 22050\ntempo 120\n" + kSine + "part tone\n  r:1 C4:1\n");
    // Rest and note take two beats, one second at this tempo, and the release adds 0.04: 22932
    // samples. Rounding keeps a product just below the whole number from losing a sample.
    EXPECT_EQ(RenderSong(effect).size(), static_cast<std::size_t>(std::llround(1.04 * 22050)));
}

TEST(RenderSong, PlaysTheWrittenPitch) {
    for (const char* pitch : {"A4", "C5", "E3"}) {
        Song song = ParseOne("rate 22050\ntempo 60\n" + kSine + "part tone\n  " + pitch + ":1\n");
        std::vector<float> samples = RenderSong(song);
        // At tempo 60 the note holds for 22050 samples. The window starts well after the attack,
        // about 110 samples, and ends before the release, so only the steady tone is measured.
        const double hz = MeasuredFrequency(samples, 2000, 20000, 22050);
        // Half a hertz is far less than a semitone even for E3, whose upper neighbour is almost 10
        // Hz away, so a wrong note cannot pass.
        EXPECT_NEAR(hz, MidiToFrequency(PitchToMidi(pitch)), 0.5) << pitch;
    }
}

TEST(RenderSong, ScalesTheMixToItsPeak) {
    for (double peak : {-6.0, -15.0}) {
        Song song = ParseOne("peak " + std::to_string(peak) + "\n" + kSine + "part tone\n  C4+E4+G4:1\n");
        std::vector<float> samples = RenderSong(song);
        float loudest = 0;
        for (float s : samples) loudest = std::max(loudest, std::abs(s));
        // The tolerance is in decibels. A peak of -6 means a loudest sample near 0.501, and -15
        // one near 0.178, whatever the three chord notes add up to before scaling.
        EXPECT_NEAR(20 * std::log10(loudest), peak, 1e-3);
    }
}

TEST(RenderSong, EffectsStartAndEndInSilence) {
    Song song = ParseOne("instrument pluck wave=triangle attack=0.01 decay=0.1 sustain=0.2 release=0.1\npart pluck\n  G4:0.5\n");
    std::vector<float> samples = RenderSong(song);
    // Guards front() and back() below, which are undefined on an empty vector.
    ASSERT_GT(samples.size(), 100u);
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-4);
}

TEST(RenderSong, LoopCarriesTailsOverTheLoopPoint) {
    // The last note still sounds at the end: its release must be heard at the start, and
    // the wave must run on across the seam (E4 is mid-swing there, far from a zero).
    const std::string notes = "rate 22050\ntempo 120\nloop\nlength 4\n"
                              "instrument pad wave=sine attack=0.01 decay=0 sustain=1 release=0.4\n"
                              "part pad\n  r:3 E4:1\n";
    std::vector<float> samples = RenderSong(ParseOne(notes));
    ASSERT_EQ(samples.size(), 2u * 22050u);
    float opening = 0;
    // The first 2205 samples are 0.1 s, well inside the rest, so any sound here is the carried
    // release.
    for (std::size_t i = 0; i < 2205; ++i) opening = std::max(opening, std::abs(samples[i]));
    EXPECT_GT(opening, 0.1f);
    float stepNearEnd = 0;
    // E4 has a period of about 67 samples, so the last 100 cover a full swing and include its
    // steepest step.
    for (std::size_t i = samples.size() - 100; i < samples.size(); ++i) {
        stepNearEnd = std::max(stepNearEnd, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_GT(std::abs(samples.back()), 0.2f);
    // A full-scale E4 moves at most about 0.094 per sample, which puts this limit near 0.14.
    // Falling from above 0.2 to silence at the seam would exceed it.
    EXPECT_LE(std::abs(samples.front() - samples.back()), 1.5f * stepNearEnd);
}

TEST(EncodeWav, WritesSixteenBitMonoPcm) {
    const std::vector<float> samples = {0.0f, 0.5f, -1.0f, 2.0f};
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 8u);
    auto word = [&](std::size_t at, int size) {
        std::uint32_t v = 0;
        // WAV numbers are little-endian, so the highest byte is taken first: 0x22, 0x56 becomes
        // 0x5622, which is 22050.
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
        return v;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself, eight bytes together.
    EXPECT_EQ(word(4, 4), 44u + 8u - 8u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(word(20, 2), 1u);      // PCM
    EXPECT_EQ(word(22, 2), 1u);      // mono
    EXPECT_EQ(word(24, 4), 22050u);  // rate
    EXPECT_EQ(word(34, 2), 16u);     // bits
    EXPECT_EQ(word(40, 4), 8u);      // data bytes
    // Samples start at byte 44, two bytes each. Full scale is 32767, so 0.5 gives 16383.5 and
    // rounds up, and -1 gives -32767, not -32768.
    EXPECT_EQ(static_cast<std::int16_t>(word(46, 2)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(word(48, 2)), -32767);
    EXPECT_EQ(static_cast<std::int16_t>(word(50, 2)), 32767);  // clipped
}

}  // namespace
}  // namespace tabby::synth
