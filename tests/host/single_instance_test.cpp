// The single instance of a controller across scene reloads: the per-scene kind follows the
// newest controller, the whole-run kind keeps the first and removes later copies.

#include <gtest/gtest.h>

#include "host/host_error.h"
#include "host/runtime.h"
#include "host/single_instance.h"

namespace tabby::test {
namespace {

class SceneController : public Component {
public:
    // Shared by every runtime in the process, so a controller has to release it when destroyed.
    inline static SingleInstance<SceneController> Instance;
    inline static int made = 0;
    int serial = 0;  // which one this is (addresses are reused)

protected:
    void OnCreate() override {
        serial = ++made;
        // Replaces whichever controller held the place before; the newest one always wins.
        Instance.Claim(this);
    }
    // Passing `this` lets the release leave the place alone when a newer controller has already
    // claimed it.
    void OnDestroy() override { Instance.Release(this); }
};

class RunController : public Component {
public:
    inline static SingleInstance<RunController> Ins;
    inline static int removedCopies = 0;

protected:
    // On a later copy KeepFirst also gets the copy removed, so the result is not needed here.
    void OnCreate() override { (void)Ins.KeepFirst(this); }
    void OnDestroy() override {
        // A removed copy finds another controller in `Ins`, which is how it is counted apart from
        // the kept one.
        if (Ins == this) {
            Ins.Release(this);
        } else {
            ++removedCopies;
        }
    }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are static and would otherwise carry over from the previous test.
        RunController::removedCopies = 0;
        SceneController::made = 0;
        runtime.scenes().Register("Scene", [](Runtime& rt) {
            rt.CreateObject("scene")->AddComponent<SceneController>();
            rt.CreateObject("run")->AddComponent<RunController>();
        });
    }
    void Load() {
        runtime.scenes().LoadScene("Scene");
        runtime.RunFrame(0.02);
    }
    Runtime runtime;
};

TEST_F(SingleInstanceTest, TheControllerOfAReloadedSceneTakesOver) {
    Load();
    Load();
    ASSERT_NE(SceneController::Instance, nullptr);
    // Serial 2 is the controller built by the second load.
    EXPECT_EQ(SceneController::Instance->serial, 2);
    EXPECT_EQ(SceneController::Instance->gameObject(), runtime.FindObject("scene"));
}

TEST_F(SingleInstanceTest, AnOlderControllerGoingAwayLeavesTheNewerInPlace) {
    Load();
    GameObject* older = runtime.FindObject("scene");
    SceneController* newer = runtime.CreateObject("newer")->AddComponent<SceneController>();
    // Both controllers are alive at this point and the newer one holds the place, so the older
    // one's release must not empty it.
    runtime.DestroyImmediate(older);
    EXPECT_EQ(SceneController::Instance, newer);
    runtime.DestroyImmediate(newer->gameObject());
    EXPECT_EQ(SceneController::Instance, nullptr);
    // With no controller left the plain comparison gives null, while Required throws.
    EXPECT_THROW((void)SceneController::Instance.Required("SceneController"), HostError);
}

TEST_F(SingleInstanceTest, TheWholeRunKindKeepsTheFirstAndRemovesEveryLaterCopy) {
    Load();
    RunController* first = RunController::Ins;
    ASSERT_NE(first, nullptr);
    Load();
    Load();
    EXPECT_EQ(RunController::Ins, first);
    EXPECT_EQ(&RunController::Ins.Required("RunController"), first);
    // Three loads made three controllers: the first stays and the other two remove themselves.
    EXPECT_EQ(RunController::removedCopies, 2);
    EXPECT_EQ(runtime.FindObject("run"), first->gameObject()) << "the first one stays in the scene";
}

}  // namespace
}  // namespace tabby::test
