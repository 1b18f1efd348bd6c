// The services facade: rewarded-video results, the single API instance, events, links,
// sharing and toasts.

#include <gtest/gtest.h>

#include "host/runtime.h"
#include "scene/services/services_objects.h"
#include "services/API.h"
#include "services/FBAPI.h"
#include "tests/services/services_doubles.h"

namespace tabby::testing {
namespace {

// Runs the facade in a real runtime with recording doubles in place of the platform services. The
// constructor provides the doubles, registers a scene whose builder creates the service objects,
// loads it and runs a frame, so API::Ins and FBAPI::Instance are ready when a test body begins.
// Tests then act as the ad service by reporting a reward or a close, and run frames to let the
// facade deliver the result. Calls going outwards are checked by what the doubles recorded.
class FacadeTest : public ::testing::Test {
protected:
    FacadeTest() {
        // The doubles must be in place before the scene loads, because the facade asks for its
        // first video as it starts.
        runtime.services().Provide<AdvertisingService>(&ads);
        runtime.services().Provide<AnalyticsSink>(&sink);
        runtime.services().Provide<LinkOpener>(&links);
        runtime.services().Provide<Toast>(&toast);
        runtime.scenes().Register("GamePlay", [this](Runtime& rt) { BuildServicesObjects(rt, linkSettings); });
        runtime.scenes().LoadScene("GamePlay");
        runtime.RunFrame(0.02);
    }

    // Shows a video with a callback that records its results.
    void Show(std::vector<bool>& results) {
        // The callback holds a reference to results, so the vector has to outlive the frames in
        // which a result may still arrive.
        API::Ins->ShowRewardedVideo([&results](bool rewarded) { results.push_back(rewarded); });
    }

    SteppedAdvertising ads;
    RecordingSink sink;
    RecordingLinks links;
    RecordingToast toast;
    ServiceLinks linkSettings{"com.example.tabby", "store://details", "https://store.example/details",
                              "https://example.org/more"};
    // Declared last and so destroyed first, while the doubles it was given pointers to, and the
    // link settings its scene builder reads, still exist.
    Runtime runtime;
};

TEST_F(FacadeTest, RewardThenCloseCallsBackOnceWithTrueOneFrameLater) {
    ads.ready = true;
    std::vector<bool> results;
    Show(results);
    EXPECT_EQ(ads.shows, 1);
    ads.ReportReward();
    EXPECT_TRUE(results.empty()) << "not in the frame of the report";
    ads.ReportClose();
    // Both reports came before this frame, yet they make one call: the reward settles the result
    // as true, and the close adds no false.
    runtime.RunFrame(0.02);
    EXPECT_EQ(results, std::vector<bool>{true});
    runtime.RunFrame(0.02);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(FacadeTest, CloseBeforeTheRewardCallsBackOnceWithFalse) {
    ads.ready = true;
    std::vector<bool> results;
    Show(results);
    ads.ReportClose();
    EXPECT_TRUE(results.empty());
    runtime.RunFrame(0.02);
    EXPECT_EQ(results, std::vector<bool>{false});
    ads.ReportReward();  // a late reward finds no callback
    runtime.RunFrame(0.02);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(FacadeTest, ASecondShowBeforeAnyReportReplacesTheCallback) {
    ads.ready = true;
    std::vector<bool> first, second;
    Show(first);
    ads.ready = true;
    Show(second);
    // Both reports go to the callback that is current when they arrive. The first callback is
    // dropped without being called, not even with false.
    ads.ReportReward();
    ads.ReportClose();
    runtime.RunFrame(0.02);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(FacadeTest, NoReadyVideoShowsNothingAndEveryReportAsksForTheNextVideo) {
    EXPECT_EQ(ads.requests, 1) << "the first video is asked for at start";
    EXPECT_FALSE(API::Ins->IsRewardVideoAvailable());
    std::vector<bool> results;
    Show(results);
    EXPECT_EQ(ads.shows, 0);
    runtime.RunFrame(0.02);
    EXPECT_TRUE(results.empty());

    ads.ready = true;
    EXPECT_TRUE(API::Ins->IsRewardVideoAvailable());
    Show(results);
    ads.ReportReward();
    ads.ReportClose();
    // One request at start, one after the reward and one after the close. The Show that found no
    // video added none.
    EXPECT_EQ(ads.requests, 3);
}

TEST_F(FacadeTest, TheFirstApiSurvivesReloadsAndALaterOneRemovesItself) {
    API* first = API::Ins;
    runtime.scenes().LoadScene("GamePlay");  // the builder makes a second API
    // The second API is made by the load and has to take itself away; the count below is taken
    // after two frames have given it time to go.
    runtime.RunFrame(0.02);
    runtime.RunFrame(0.02);
    EXPECT_EQ(API::Ins, first);
    int apis = 0;
    for (const auto& root : runtime.roots()) apis += root->GetComponent<API>() != nullptr;
    EXPECT_EQ(apis, 1);
    ASSERT_NE(FBAPI::Instance, nullptr);
    // Posting after the reload shows that the surviving facade still reaches the sink, and the
    // single recorded event that it does so once.
    FBAPI::Instance->PostEvent("1_PlayLevel_1");
    EXPECT_EQ(sink.events, std::vector<std::string>{"1_PlayLevel_1"});
}

TEST_F(FacadeTest, EventsLinksShareAndToastReachTheirServices) {
    FBAPI& facade = *FBAPI::Instance;
    facade.PostEvent("3_BtnRating");
    EXPECT_EQ(sink.events, std::vector<std::string>{"3_BtnRating"});

    facade.Ratting();
    facade.MoreGame();
    // The package name is joined to the store address as "?id=", while the address for more games
    // is opened as it stands.
    EXPECT_EQ(links.opened, (std::vector<std::string>{"store://details?id=com.example.tabby", "https://example.org/more"}));

    facade.OnClickShare();  // no share sheet on this platform: the link is shown instead
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_EQ(toast.shown[0].text, "Share the game: https://store.example/details?id=com.example.tabby");
    toast.shown.clear();
    RecordingShareSheet sheet;
    // The sheet is provided long after the facade started, so the service must be looked up at the
    // click and not remembered from the start.
    runtime.services().Provide<ShareSheet>(&sheet);
    facade.OnClickShare();
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_EQ(sheet.shared[0], (RecordingShareSheet::Shared{"", "text/plain", "https://store.example/details?id=com.example.tabby"}));

    EXPECT_TRUE(toast.shown.empty()) << "a share sheet needs no toast";

    API::Ins->ShowToast("Saved data success!", false);
    API::Ins->ShowToast("Login Error!", true);
    EXPECT_EQ(toast.shown, (std::vector<RecordingToast::Shown>{{"Saved data success!", false}, {"Login Error!", true}}));
}

TEST_F(FacadeTest, WithoutALinkOpenerTheLinkIsShownInAToast) {
    // Providing null withdraws the opener given in the constructor.
    runtime.services().Provide<LinkOpener>(nullptr);
    FBAPI::Instance->Ratting();
    EXPECT_EQ(toast.shown, (std::vector<RecordingToast::Shown>{{"store://details?id=com.example.tabby", true}}));
}

}  // namespace
}  // namespace tabby::testing
