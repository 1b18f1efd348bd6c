/*
 * Stands in for the platform services with in-memory doubles, so a test can check what was asked
 * of them. The recording doubles append each call to a public vector in call order and copy the
 * string_view arguments into std::string, because a view need not outlive the call. The
 * advertising double also works the other way round: the test sets ready and fires the stored
 * listener's callbacks itself.
 */
#pragma once
// Test doubles of the facade's platform services.

#include <string>
#include <vector>

#include "host/advertising.h"
#include "host/analytics.h"
#include "host/links.h"
#include "host/share.h"
#include "host/toast.h"

namespace tabby::testing {

// A rewarded-video service that a test drives step by step.
class SteppedAdvertising : public AdvertisingService {
public:
    void SetListener(Listener l) override { listener = std::move(l); }
    void RequestRewardedVideo() override { ++requests; }
    bool IsRewardedVideoReady() const override { return ready; }
    // Counts the call whether or not a video is ready, and uses the video up: a test sets ready
    // again before the next one.
    void ShowRewardedVideo() override {
        ++shows;
        ready = false;
    }

    // Goes to the listener stored last, so SetListener has to come first.
    void ReportReward() { listener.onRewarded(); }
    void ReportClose() { listener.onClosed(); }

    Listener listener;
    bool ready = false;
    int requests = 0;
    int shows = 0;
};

class RecordingSink : public AnalyticsSink {
public:
    void RecordEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

class RecordingLinks : public LinkOpener {
public:
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

class RecordingShareSheet : public ShareSheet {
public:
    void ShareText(std::string_view title, std::string_view mimeType, std::string_view text) override {
        shared.push_back({std::string(title), std::string(mimeType), std::string(text)});
    }
    struct Shared {
        std::string title, mimeType, text;
        friend bool operator==(const Shared&, const Shared&) = default;
    };
    std::vector<Shared> shared;
};

class RecordingToast : public Toast {
public:
    void Show(std::string_view text, bool isLong) override { shown.push_back({std::string(text), isLong}); }
    struct Shown {
        std::string text;
        bool isLong;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::vector<Shown> shown;
};

}  // namespace tabby::testing
