#pragma once
// An audio backend that plays nothing and remembers what it was asked to do, in order.
// A clip without a length set plays until stopped (looping clips always do).

#include <map>
#include <string>
#include <vector>

#include "host/audio.h"

namespace tabby {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Action { Play, Stop };
    struct Record {
        Action action;
        std::string clip;
    };

    void SetClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }

    Voice Play(const std::string& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void Advance(double realSeconds) override;

    const std::vector<Record>& records() const { return records_; }
    // The clips played, in order.
    std::vector<std::string> played() const;
    bool IsClipPlaying(const std::string& clip) const;
    void ClearRecords() { records_.clear(); }

private:
    struct Playing {
        Voice voice;
        std::string clip;
        float volume;
        bool timed;   // ends by itself once `left` runs out; otherwise plays until stopped
        double left;  // seconds
    };
    std::vector<Record> records_;
    std::vector<Playing> playing_;
    std::map<std::string, double> lengths_;
    Voice next_ = 1;
};

}  // namespace tabby
