/*
 * Reads a note list in one pass: Run cuts the text into lines and words, Line chooses by the first
 * word, and a line that starts with no directive is read as notes for the latest part. All lines
 * work on one Song that keeps growing, and FinishTake stores a copy of it at the next "take" line
 * or at the end of the text. Checks in the Parser report through Fail, which keeps the message
 * with its line number and returns false, so the first error travels up and ends the parse. Times
 * stay in beats; the tempo is only stored.
 */
#include "tools/synth/note_list.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace tabby::synth {
namespace {

// strtod needs a terminated string, which a view is not, hence the copy. The whole text has to be
// used up, so "1.5x" fails, and the finite check turns away "nan", "inf" and overflow such as
// "1e999".
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "0.5", "2" or "1/3".
std::optional<double> ParseBeats(std::string_view text) {
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return ParseNumber(text);
    auto top = ParseNumber(text.substr(0, slash));
    auto bottom = ParseNumber(text.substr(slash + 1));
    if (!top || !bottom || *bottom == 0) return std::nullopt;
    return *top / *bottom;
}

// Keeps empty pieces: "a,,b" gives three and an empty text gives one, so callers must skip or
// refuse them. The pieces are views into `text` and live no longer than its characters.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        // For the last piece `at` is npos; the length is then too large and substr cuts it at the
        // end of the text.
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

std::optional<Wave> ParseWave(std::string_view name) {
    if (name == "sine") return Wave::kSine;
    if (name == "triangle") return Wave::kTriangle;
    if (name == "square") return Wave::kSquare;
    if (name == "saw") return Wave::kSaw;
    if (name == "noise") return Wave::kNoise;
    return std::nullopt;
}

// "A:B" into two numbers.
std::optional<std::pair<double, double>> ParsePair(std::string_view text) {
    auto halves = Split(text, ':');
    if (halves.size() != 2) return std::nullopt;
    auto a = ParseNumber(halves[0]);
    auto b = ParseNumber(halves[1]);
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// Reads the directives and notes of one note list, line by line.
class Parser {
public:
    Result<std::vector<Take>> Run(std::string_view text) {
        std::istringstream lines{std::string(text)};
        std::string line;
        while (std::getline(lines, line)) {
            ++lineNumber_;
            std::string_view view(line);
            view = view.substr(0, view.find('#'));
            std::vector<std::string_view> words;
            for (std::string_view word : Split(view, ' ')) {
                for (std::string_view piece : Split(word, '\t')) {
                    if (!piece.empty() && piece != "\r") words.push_back(piece);
                }
            }
            if (words.empty()) continue;
            if (!Line(words)) return Error{error_};
        }
        // The last take, or the only one in a list without "take", has no later line to close it.
        if (!FinishTake()) return Error{error_};
        return takes_;
    }

private:
    struct OpenRepeat {
        std::size_t firstNote;
        double startBeat;
        int line;
    };

    bool FinishTake() {
        if (!repeats_.empty()) {
            // Points the error at the line of the open bracket instead of the line reached.
            lineNumber_ = repeats_.back().line;
            return Fail("\"[\" is never closed");
        }
        // Checked only now because "loop" and "length" may come in either order.
        if (song_.loop && song_.lengthBeats <= 0) return Fail("a loop needs its length in beats");
        if (song_.parts.empty()) return Fail("no part to play");
        // Copied, not moved: the next take goes on from the same song_.
        takes_.push_back({takeName_, song_});
        return true;
    }

    bool TakeLine(const std::vector<std::string_view>& words) {
        if (words.size() != 2) return Fail("\"take\" needs a name");
        if (!started_ && !song_.parts.empty()) return Fail("parts before the first \"take\"");
        // Stores the previous take while takeName_ still holds its name, and before the check
        // below, which would otherwise miss two neighbouring takes of one name.
        if (started_ && !FinishTake()) return false;
        for (const Take& take : takes_) {
            if (take.name == words[1]) return Fail("take \"" + take.name + "\" appears twice");
        }
        started_ = true;
        takeName_ = std::string(words[1]);
        // Only the parts go. The loop flag and the length stay as well, so a take after a looping
        // one loops too.
        song_.parts.clear();
        return true;
    }

    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(lineNumber_) + ": " + message;
        return false;
    }

    // Any first word that is not a directive counts as a note, so a misspelt directive is reported
    // as a bad note or as notes before a part.
    bool Line(const std::vector<std::string_view>& words) {
        std::string_view head = words[0];
        if (head == "rate" || head == "tempo" || head == "peak" || head == "length") return Setting(words);
        if (head == "loop") {
            song_.loop = true;
            return words.size() == 1 || Fail("\"loop\" takes nothing after it");
        }
        if (head == "instrument") return InstrumentLine(words);
        if (head == "part") return PartLine(words);
        if (head == "take") return TakeLine(words);
        if (song_.parts.empty()) return Fail("notes before any \"part\"");
        for (std::string_view word : words) {
            if (!NoteToken(word)) return false;
        }
        return true;
    }

    // Times are stored in beats, so a setting applies to the whole take wherever it stands, and
    // the last one before the take ends wins.
    bool Setting(const std::vector<std::string_view>& words) {
        if (words.size() != 2) return Fail("\"" + std::string(words[0]) + "\" takes one number");
        auto value = ParseNumber(words[1]);
        if (!value) return Fail("\"" + std::string(words[1]) + "\" is not a number");
        if (words[0] == "rate") {
            if (*value < 8000 || *value > 96000) return Fail("rate must lie between 8000 and 96000");
            // The range check comes first, so the cast cannot overflow; a fraction is cut off.
            song_.sampleRate = static_cast<int>(*value);
        } else if (words[0] == "tempo") {
            if (*value <= 0) return Fail("tempo must be positive");
            song_.tempo = *value;
        } else if (words[0] == "peak") {
            if (*value > 0) return Fail("peak is in dBFS and cannot exceed 0");
            song_.peakDb = *value;
        } else {
            if (*value <= 0) return Fail("length must be positive");
            song_.lengthBeats = *value;
        }
        return true;
    }

    bool InstrumentLine(const std::vector<std::string_view>& words) {
        if (words.size() < 2) return Fail("\"instrument\" needs a name");
        // Instruments outlive their take, so a name has to be new in the whole list.
        for (const Instrument& known : song_.instruments) {
            if (known.name == words[1]) return Fail("instrument \"" + known.name + "\" is defined twice");
        }
        Instrument instrument;
        instrument.name = std::string(words[1]);
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (!InstrumentSetting(instrument, words[i])) return false;
        }
        // Added only when every setting was accepted; keys that were not given keep the defaults
        // of Instrument.
        song_.instruments.push_back(std::move(instrument));
        return true;
    }

    bool InstrumentSetting(Instrument& instrument, std::string_view word) {
        std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) return Fail("\"" + std::string(word) + "\" is not key=value");
        std::string_view key = word.substr(0, equals);
        std::string_view value = word.substr(equals + 1);
        auto bad = [&] { return Fail("bad value for " + std::string(key) + ": \"" + std::string(value) + "\""); };
        if (key == "wave") {
            auto wave = ParseWave(value);
            if (!wave) return bad();
            instrument.wave = *wave;
            return true;
        }
        if (key == "partials") {
            for (std::string_view item : Split(value, ',')) {
                auto pair = ParsePair(item);
                // The ratio has to be positive, while a level may be negative, which turns that
                // partial upside down.
                if (!pair || pair->first <= 0) return bad();
                instrument.partials.push_back({pair->first, pair->second});
            }
            return true;
        }
        if (key == "vibrato" || key == "bend") {
            auto pair = ParsePair(value);
            if (!pair || pair->first < 0 || pair->second < 0) return bad();
            if (key == "vibrato") {
                instrument.vibratoRate = pair->first;
                instrument.vibratoDepth = pair->second;
            } else {
                instrument.bendFrom = pair->first;
                instrument.bendTime = pair->second;
            }
            return true;
        }
        auto number = ParseNumber(value);
        if (!number || *number < 0) return bad();
        if (key == "attack") instrument.attack = *number;
        else if (key == "decay") instrument.decay = *number;
        else if (key == "sustain") instrument.sustain = *number;
        else if (key == "release") instrument.release = *number;
        else if (key == "lowpass") instrument.lowpass = *number;
        else if (key == "partial_decay") instrument.partialDecay = *number;
        else if (key == "volume") instrument.volume = *number;
        else return Fail("unknown instrument setting \"" + std::string(key) + "\"");
        // The value is already stored, but a false result makes InstrumentLine drop the whole
        // instrument.
        if (key == "sustain" && *number > 1) return bad();
        return true;
    }

    bool PartLine(const std::vector<std::string_view>& words) {
        if (words.size() < 2 || words.size() > 3) return Fail("\"part\" takes an instrument and an optional volume=");
        // An open repeat holds an index into the current part's notes, which would mean nothing in
        // a new part.
        if (!repeats_.empty()) return Fail("a part starts inside an open \"[\"");
        Part part;
        bool found = false;
        for (std::size_t i = 0; i < song_.instruments.size(); ++i) {
            if (song_.instruments[i].name == words[1]) {
                part.instrument = i;
                found = true;
            }
        }
        if (!found) return Fail("unknown instrument \"" + std::string(words[1]) + "\"");
        if (words.size() == 3) {
            auto volume = words[2].substr(0, 7) == "volume=" ? ParseNumber(words[2].substr(7)) : std::nullopt;
            if (!volume || *volume < 0) return Fail("bad part volume \"" + std::string(words[2]) + "\"");
            part.volume = *volume;
        }
        song_.parts.push_back(std::move(part));
        // Every part starts at beat 0, so the parts sound together rather than one after another.
        cursor_ = 0;
        return true;
    }

    bool NoteToken(std::string_view word) {
        if (word == "|") return true;
        if (word == "[") {
            repeats_.push_back({song_.parts.back().notes.size(), cursor_, lineNumber_});
            return true;
        }
        if (word.substr(0, 2) == "]x") return CloseRepeat(word.substr(2));
        std::size_t colon = word.find(':');
        if (colon == std::string_view::npos) return Fail("\"" + std::string(word) + "\" is not PITCH:BEATS");
        std::string_view lengthText = word.substr(colon + 1);
        double velocity = 1;
        std::size_t at = lengthText.find('@');
        if (at != std::string_view::npos) {
            auto v = ParseNumber(lengthText.substr(at + 1));
            if (!v || *v < 0) return Fail("bad velocity in \"" + std::string(word) + "\"");
            velocity = *v;
            lengthText = lengthText.substr(0, at);
        }
        auto beats = ParseBeats(lengthText);
        if (!beats || *beats <= 0) return Fail("bad length in \"" + std::string(word) + "\"");
        std::string_view pitches = word.substr(0, colon);
        if (pitches != "r") {
            for (std::string_view pitch : Split(pitches, '+')) {
                int midi = PitchToMidi(pitch);
                if (midi < 0) return Fail("unknown pitch \"" + std::string(pitch) + "\"");
                song_.parts.back().notes.push_back({cursor_, *beats, midi, velocity});
            }
        }
        // Moves once per word, so chord notes share a start and a rest only leaves a gap.
        cursor_ += *beats;
        return true;
    }

    // Copies the body behind itself, shifted by its span. For "[ C4:1 E4:1 ]x3" opened at beat 4
    // the span is 2: the notes at 4 and 5 are there already, the copies start at 6, 7, 8 and 9,
    // and the cursor ends at 10.
    bool CloseRepeat(std::string_view countText) {
        if (repeats_.empty()) return Fail("\"]\" without \"[\"");
        auto count = ParseNumber(countText);
        if (!count || *count < 1 || *count != std::floor(*count)) return Fail("bad repeat count \"" + std::string(countText) + "\"");
        // The innermost bracket closes first, so its copies are already part of the outer body.
        OpenRepeat open = repeats_.back();
        repeats_.pop_back();
        std::vector<Note>& notes = song_.parts.back().notes;
        // A copy, because push_back below may move the notes and would also lengthen the range
        // being read.
        std::vector<Note> body(notes.begin() + static_cast<std::ptrdiff_t>(open.firstNote), notes.end());
        double span = cursor_ - open.startBeat;
        for (int copy = 1; copy < static_cast<int>(*count); ++copy) {
            for (Note note : body) {
                note.startBeat += span * copy;
                notes.push_back(note);
            }
        }
        cursor_ = open.startBeat + span * *count;
        return true;
    }

    std::vector<Take> takes_;
    std::string takeName_;
    bool started_ = false;  // a "take" line has been seen
    Song song_;
    double cursor_ = 0;  // beat where the current part's next note starts
    std::vector<OpenRepeat> repeats_;
    int lineNumber_ = 0;
    std::string error_;
};

}  // namespace

Result<std::vector<Take>> ParseNoteList(std::string_view text) { return Parser().Run(text); }

int PitchToMidi(std::string_view pitch) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') return -1;
    int semitone = kSemitone[pitch[0] - 'A'];
    std::size_t i = 1;
    if (pitch[i] == '#') {
        ++semitone;
        ++i;
    } else if (pitch[i] == 'b') {
        --semitone;
        ++i;
    }
    std::string_view octaveText = pitch.substr(i);
    if (octaveText.empty() || octaveText.size() > 2) return -1;
    int octave = 0;
    bool negative = octaveText[0] == '-';
    for (char c : octaveText.substr(negative ? 1 : 0)) {
        if (c < '0' || c > '9') return -1;
        octave = octave * 10 + (c - '0');
    }
    if (negative) {
        // A lone minus has no digit and is refused.
        if (octaveText.size() != 2) return -1;
        octave = -octave;
    }
    // The accidental may cross the octave: Cb4 gives 12 * 5 - 1 = 59, the same key as B3.
    int midi = 12 * (octave + 1) + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Key 69 is A4 at 440 Hz, and twelve keys double the frequency, so 81 gives 880 Hz.
double MidiToFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace tabby::synth
