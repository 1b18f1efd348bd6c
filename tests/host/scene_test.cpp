// Scenes: asynchronous loading with held activation, and objects that survive a load.

#include <gtest/gtest.h>

#include "host/runtime.h"
#include "host/ui_graphics.h"

namespace tabby::test {
namespace {

// Keeps its first instance across scene loads; a later instance destroys its own object.
class Keeper : public Component {
public:
    // Static, so both values carry over from one test to the next unless the fixture resets them.
    static inline Keeper* instance = nullptr;
    static inline int destroyed = 0;

protected:
    void OnCreate() override {
        if (instance != nullptr && instance != this) {
            runtime().Destroy(gameObject());
            // Returning here keeps the duplicate from replacing `instance` and from being marked
            // to survive loads.
            return;
        }
        instance = this;
        runtime().DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        ++destroyed;
        // A duplicate also ends up here, and without the check it would clear the pointer to the
        // instance that stays.
        if (instance == this) instance = nullptr;
    }
};

// Polls a held load once per frame, as a loading screen does.
class Loader : public Component {
public:
    // The scene's builder sets this after AddComponent; the routine first reads it after its
    // opening wait.
    std::vector<float>* progress = nullptr;

protected:
    void OnFirstActive() override { StartCoroutine(Load()); }

private:
    Routine Load() {
        co_await NextFrame{};
        auto load = runtime().scenes().LoadSceneAsync("GamePlay");
        load->SetAllowSceneActivation(false);
        while (!load->isDone()) {
            progress->push_back(load->progress());
            // The exact comparison works because a held load reports precisely 0.9f. Activation is
            // allowed only after that value has been recorded, so the list ends with it.
            if (load->progress() == 0.9f) load->SetAllowSceneActivation(true);
            co_await NextFrame{};
        }
    }
};

class SceneTest : public ::testing::Test {
protected:
    // The static pointer would otherwise outlive this runtime and still point at its object when
    // the next test begins.
    ~SceneTest() override { Keeper::instance = nullptr; }
    void SetUp() override {
        Keeper::instance = nullptr;
        Keeper::destroyed = 0;
        // The builder runs anew at every load of the scene, so `loader` refers to the object of
        // the latest one.
        runtime.scenes().Register("Loading", [this](Runtime& rt) {
            loader = rt.CreateObject("Loading")->AddComponent<Loader>();
            loader->progress = &progress;
        });
        runtime.scenes().Register("GamePlay", [this](Runtime& rt) {
            ++builds;
            rt.CreateObject("Manager");
            rt.CreateObject("API")->AddComponent<Keeper>();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(0.02);
    }
    Runtime runtime;
    Loader* loader = nullptr;
    std::vector<float> progress;
    int builds = 0;
};

TEST_F(SceneTest, AHeldLoadStopsAtNineTenthsUntilActivationIsAllowed) {
    runtime.scenes().LoadScene("Loading");
    // LoadScene only requests the change; the scene is built when a frame runs.
    Frames(1);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "Loading");
    Frames(4);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(runtime.FindObject("Loading"), nullptr) << "the loading scene was replaced";
    EXPECT_NE(runtime.FindObject("Manager"), nullptr);
}

TEST_F(SceneTest, ProgressReadsZeroThenNineTenthsWhileHeld) {
    auto load = runtime.scenes().LoadSceneAsync("GamePlay");
    load->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(load->progress(), 0);
    // Further frames do not move a held load past 0.9, and the builder has not run: `builds` stays
    // 0.
    Frames(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(builds, 0);
    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1);
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneTest, TheLoadingRoutineSeesTheProgressFrameByFrame) {
    runtime.scenes().LoadScene("Loading");
    // Frame 1 builds the scene and starts the routine, frame 2 begins the load and records 0,
    // frame 3 records 0.9 and allows activation. The new scene is built in frame 4.
    Frames(3);
    EXPECT_EQ(progress, (std::vector<float>{0, 0.9f}));
    EXPECT_EQ(builds, 0);
    Frames(1);
    EXPECT_EQ(builds, 1) << "activated in the frame after it was allowed";
}

TEST_F(SceneTest, APersistentObjectSurvivesAReloadAndItsDuplicateDestroysItself) {
    runtime.scenes().LoadScene("GamePlay");
    Frames(1);
    Keeper* first = Keeper::instance;
    ASSERT_NE(first, nullptr);
    GameObject* manager = runtime.FindObject("Manager");
    // The reference reads null once its object is gone, whereas the raw `manager` pointer must not
    // be used after the reload.
    ObjectRef managerRef = manager->Ref();

    runtime.scenes().LoadScene("GamePlay");
    Frames(1);

    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_EQ(managerRef.get(), nullptr) << "scene objects are rebuilt";
    EXPECT_NE(runtime.FindObject("Manager"), nullptr);
    int apis = 0;
    // The comparison adds 1 for each root named "API", so a leftover duplicate would make the sum
    // 2.
    for (const auto& root : runtime.roots()) apis += root->name() == "API";
    EXPECT_EQ(apis, 1);
    // Only the duplicate was destroyed; the first keeper took no part in the reload.
    EXPECT_EQ(Keeper::destroyed, 1);
}

TEST_F(SceneTest, CopiesMadeWhileBuildingJoinTheSceneWithEverythingElse) {
    std::vector<std::string> journal;
    class Note : public Component {
    public:
        std::vector<std::string>* journal = nullptr;
        std::string label;
    protected:
        void OnCreate() override { journal->push_back(label + ":Create"); }
        void OnEnable() override { journal->push_back(label + ":Enable"); }
    };
    runtime.scenes().Register("Pool", [&](Runtime& rt) {
        // The template runs no hooks of its own: its label is "copy" too, and the journal holds
        // just one "copy:Create".
        GameObject* visual = rt.CreateTemplate("visual");
        Note* n = visual->AddComponent<Note>();
        // Set after AddComponent, so OnCreate must not run before the builder is done, or it would
        // write through a null journal.
        n->journal = &journal;
        n->label = "copy";
        GameObject* pool = rt.CreateObject("pool");
        rt.Instantiate(*visual, pool->transform());
        Note* own = pool->AddComponent<Note>();
        own->journal = &journal;
        own->label = "pool";
    });
    runtime.scenes().LoadScene("Pool");
    Frames(1);
    // All Create calls come before the first Enable, and the parent goes before its child, even
    // though the copy existed before the pool got its own Note.
    EXPECT_EQ(journal, (std::vector<std::string>{"pool:Create", "copy:Create", "pool:Enable", "copy:Enable"}));
}

TEST_F(SceneTest, LoadingAnUnknownSceneIsAnError) {
    // The caller gets null and no load to wait on; the log names the scene.
    EXPECT_EQ(runtime.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(runtime.log().ContainsPart("'Nowhere'", LogLevel::Error));
}

}  // namespace
}  // namespace tabby::test
