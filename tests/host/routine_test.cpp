// Timed routines and delayed calls on the game clock and on real time.

#include <gtest/gtest.h>

#include "host/runtime.h"

namespace tabby::test {
namespace {

// Waits in these tests are sized in this step: 0.1 s is 5 frames and 0.5 s is 25.
constexpr double kFrame = 0.02;

// Counts the steps a routine has passed.
class Waiter : public Component {
public:
    int steps = 0;
    bool flag = false;

    // `steps` changes only once the wait is over, so a test can read from outside how far the
    // routine has got.
    Routine GameWait(float seconds) {
        co_await WaitForSeconds{seconds};
        ++steps;
    }
    Routine RealWait(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        ++steps;
    }
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The wait comes before the count, so each step needs one resumption and `Frames(n)`
            // is finished after n later frames.
            co_await NextFrame{};
            ++steps;
        }
    }
    Routine Until() {
        // The condition reads `flag` through `this`, so it must not be checked once the component
        // is gone.
        co_await WaitUntil{[this] { return flag; }};
        ++steps;
    }
    Routine Throws() {
        co_await NextFrame{};
        // The waiter has no children, so this throws and the line after it is never reached.
        transform()->GetChild(0);
        ++steps;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { waiter = runtime.CreateObject("waiter")->AddComponent<Waiter>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
    }
    Runtime runtime;
    Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWaitAndResumesInALaterFrame) {
    waiter->StartCoroutine(waiter->Frames(2));
    EXPECT_EQ(waiter->steps, 0);
    Frames(1);
    EXPECT_EQ(waiter->steps, 1);
    Frames(1);
    EXPECT_EQ(waiter->steps, 2);
    Frames(3);
    EXPECT_EQ(waiter->steps, 2);
}

TEST_F(RoutineTest, GameSecondsPassOnTheGameClock) {
    Frames(1);
    // Started at 0.02 s on the clock, the wait falls due at 0.52 s. After 24 more frames the clock
    // reads 0.50 s, and the next one reaches it; the extra frame beforehand shows that the wait
    // counts from its start and not from zero.
    waiter->StartCoroutine(waiter->GameWait(0.5f));
    Frames(24);
    EXPECT_EQ(waiter->steps, 0);
    Frames(1);
    EXPECT_EQ(waiter->steps, 1) << "25 frames of 0.02 s are 0.5 s, not a frame later";
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsAndDelayedCallsButNotRealTimeWaits) {
    int called = 0;
    waiter->StartCoroutine(waiter->GameWait(0.1f));
    waiter->StartCoroutine(waiter->RealWait(0.1f));
    waiter->Invoke("Later", 0.1f, [&] { ++called; });
    runtime.time().SetTimeScale(0);
    // 20 frames are 0.4 s of real time, well past the 0.1 s waits, while the game clock stays at
    // 0.
    Frames(20);
    EXPECT_EQ(waiter->steps, 1) << "only the real-time wait is over";
    EXPECT_EQ(called, 0);
    EXPECT_DOUBLE_EQ(runtime.time().time(), 0);
    EXPECT_FLOAT_EQ(runtime.time().deltaTime(), 0);
    EXPECT_FLOAT_EQ(runtime.time().unscaledDeltaTime(), static_cast<float>(kFrame));

    runtime.time().SetTimeScale(1);
    // The held waits still have their full 0.1 s to go, which is exactly 5 frames at normal speed.
    Frames(5);
    EXPECT_EQ(waiter->steps, 2);
    EXPECT_EQ(called, 1);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    waiter->StartCoroutine(waiter->Until());
    Frames(3);
    EXPECT_EQ(waiter->steps, 0);
    waiter->flag = true;
    Frames(1);
    EXPECT_EQ(waiter->steps, 1);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    waiter->StartCoroutine(waiter->Frames(5));
    Frames(1);
    waiter->gameObject()->SetActive(false);
    // Switching the object on again does not bring the routine back: the count stays at 1 of 5.
    waiter->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(waiter->steps, 1);

    waiter->StartCoroutine(waiter->Frames(5));
    runtime.DestroyImmediate(waiter->gameObject());
    Frames(3);  // nothing left to resume, and nothing touches the freed component
    // The component is freed, so `steps` can no longer be read; the test passes by getting here.
    SUCCEED();
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    waiter->StartCoroutine(waiter->Frames(2));
    // Only deactivating the whole object stops its routines, so both steps still happen.
    waiter->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(waiter->steps, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAnError) {
    waiter->gameObject()->SetActive(false);
    // The id 0 means that no routine was started.
    EXPECT_EQ(waiter->StartCoroutine(waiter->Frames(1)), 0u);
    EXPECT_TRUE(runtime.log().ContainsPart("StartCoroutine on inactive object 'waiter'", LogLevel::Error));
}

TEST_F(RoutineTest, StopCoroutineAndStopAllCoroutines) {
    const RoutineId first = waiter->StartCoroutine(waiter->Frames(3));
    waiter->StartCoroutine(waiter->Until());
    waiter->StopCoroutine(first);
    Frames(3);
    EXPECT_EQ(waiter->steps, 0);
    waiter->StopAllCoroutines();
    // Set only after everything was stopped: a routine still waiting on the flag would now resume
    // and raise `steps`.
    waiter->flag = true;
    Frames(2);
    EXPECT_EQ(waiter->steps, 0);
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsWithAnErrorInTheLog) {
    waiter->StartCoroutine(waiter->Throws());
    // The first frame resumes the routine into the exception; the second shows that later frames
    // still run.
    Frames(2);
    EXPECT_EQ(waiter->steps, 0);
    EXPECT_TRUE(runtime.log().ContainsPart("GetChild(0)", LogLevel::Error));
}

TEST_F(RoutineTest, DelayedCallsRunInTheOrderTheyFallDueAndCanBeCancelled) {
    std::vector<std::string> order;
    waiter->Invoke("B", 0.1f, [&] { order.push_back("B"); });
    waiter->Invoke("A", 0.05f, [&] { order.push_back("A"); });
    // The same name may be pending more than once. Calls due at the same time run in the order
    // they were made, so "A" comes before "A again".
    waiter->Invoke("A", 0.05f, [&] { order.push_back("A again"); });
    waiter->Invoke("C", 0.05f, [&] { order.push_back("C"); });
    EXPECT_TRUE(waiter->IsInvoking("C"));
    waiter->CancelInvoke("C");
    EXPECT_FALSE(waiter->IsInvoking("C"));
    // Two frames reach 0.04 s, short of 0.05 s. The A calls fall due in the third frame and B, at
    // 0.1 s, around the fifth, although B was requested first.
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{}));
    Frames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A again", "B"}));
    EXPECT_FALSE(waiter->IsInvoking("B"));
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationButNotDestruction) {
    int called = 0;
    waiter->Invoke("Go", 0.02f, [&] { ++called; });
    waiter->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(called, 1);
    waiter->Invoke("Go", 0.04f, [&] { ++called; });
    // The call is still pending when its object is destroyed, and it must be dropped with it.
    runtime.Destroy(waiter->gameObject());
    Frames(3);
    EXPECT_EQ(called, 1);
}

TEST_F(RoutineTest, FrameCounterAndClocks) {
    Frames(3);
    EXPECT_EQ(runtime.time().frameCount(), 3);
    EXPECT_NEAR(runtime.time().time(), 0.06, 1e-9);
    runtime.time().SetTimeScale(0.5f);
    // At half speed two frames add 0.02 s to the game clock, 0.06 to 0.08, but 0.04 s to the
    // unscaled one, 0.06 to 0.10.
    Frames(2);
    EXPECT_NEAR(runtime.time().time(), 0.08, 1e-9);
    EXPECT_NEAR(runtime.time().unscaledTime(), 0.10, 1e-9);
    // A negative scale is clamped to 0, so the game clock cannot run backwards.
    runtime.time().SetTimeScale(-3);
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0);
}

}  // namespace
}  // namespace tabby::test
