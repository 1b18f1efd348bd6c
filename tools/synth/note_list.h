#pragma once
// A song as written in a note list: instruments, and parts that play notes on them.
//
// The text form, one directive per line ("#" starts a comment):
//
//   rate 22050                 samples per second of the WAV
//   tempo 96                   beats per minute
//   peak -6                    the loudest sample of the mix, in dBFS
//   loop                       the file repeats: it lasts exactly `length` beats and note tails
//                              that run past the end continue at the start
//   length 64                  beats (needed for a loop; otherwise the last note decides)
//   instrument NAME key=value ...
//       wave=sine|triangle|square|saw|noise   partials=RATIO:LEVEL,...   partial_decay=SECONDS
//       attack= decay= release= (seconds)  sustain= (0..1)  lowpass=HZ  vibrato=HZ:DEPTH
//       bend=FROM:SECONDS (pitch starts FROM times higher and settles)   volume=
//   part NAME [volume=V]       the lines that follow are notes for instrument NAME
//   take NAME                  starts another sound of the same file, named NAME: it keeps the
//                              settings and instruments so far and gets parts of its own
//
// Notes: PITCH:BEATS, e.g. C5:1, F#4:0.5, Bb3:1/3; chords join pitches with "+" (C4+E4+G4:4);
// "r:2" rests; "@0.6" after the length sets the velocity; "|" is a bar line for the reader;
// "[" ... "]x4" repeats what it encloses.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tabby::synth {

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

struct Partial {
    double ratio = 1;  // frequency relative to the note
    double level = 0;  // amplitude relative to the fundamental
};

struct Instrument {
    std::string name;
    Wave wave = Wave::kSine;
    std::vector<Partial> partials;  // extra sine partials on top of the wave
    double partialDecay = 0;        // seconds for the partials to fade to 1/e; 0 keeps them
    double attack = 0.01;
    double decay = 0.2;
    double sustain = 0.6;
    double release = 0.2;
    double lowpass = 0;  // Hz; 0 leaves the tone unfiltered
    double vibratoRate = 0;
    double vibratoDepth = 0;  // fraction of the pitch
    double bendFrom = 1;
    double bendTime = 0;
    double volume = 1;
};

struct Note {
    double startBeat = 0;
    double lengthBeats = 0;
    int midi = 69;  // A4
    double velocity = 1;
};

struct Part {
    std::size_t instrument = 0;  // index into Song::instruments
    double volume = 1;
    std::vector<Note> notes;
};

struct Song {
    int sampleRate = 22050;
    double tempo = 120;
    double peakDb = -6;
    bool loop = false;
    double lengthBeats = 0;  // 0: up to the end of the last note
    std::vector<Instrument> instruments;
    std::vector<Part> parts;
};

struct Take {
    std::string name;  // empty when the file has no "take" line
    Song song;
};

Result<std::vector<Take>> ParseNoteList(std::string_view text);

// "A4" -> 69, "C#5" -> 73, "Bb3" -> 58; -1 for anything else.
int PitchToMidi(std::string_view pitch);

double MidiToFrequency(int midi);

}  // namespace tabby::synth
