#pragma once
// The screens controller of the play scene: the progress start-up, the menus and level
// lists, level starts, the win sequence with its banners and gifts, navigation through the
// fade, pause, the back-key actions, the rating / share / leave prompts, and the coin
// counter with the shop panel. Its operations are spread over the ManagerCanvas*.cpp files,
// one per duty.

#include <string>
#include <string_view>
#include <vector>

#include "host/authored_lookup.h"
#include "host/component.h"
#include "host/single_instance.h"
#include "host/remote_settings.h"
#include "flow/level_rules.h"

namespace tabby {

class Animator;
class Button;
class Camera;
class GameObject;
class GiftSegments;
class ManagerShop;
class PanelEffect;
class Perfect;
class SettingsStore;
class Text;
class Transform;

class ManagerCanvas : public Component {
public:
    inline static SingleInstance<ManagerCanvas> Instance;

    // --- authored switches and numbers ---
    bool isResetDatat = false;   // wipe the settings store at start-up
    bool isUnlockLevel = false;  // mark every level solved at start-up
    int vesion = 1;              // prefix of the analytics event names
    Camera* mainCamera = nullptr;

    // --- screens ---
    GameObject* objStart = nullptr;
    GameObject* objMenu = nullptr;
    std::vector<Button*> btnMenuPacks;  // packs 1..4
    Text* textMenu1 = nullptr;
    Text* textMenu2 = nullptr;
    Text* textMenu3 = nullptr;
    Text* textMenu4 = nullptr;
    Text* textStarMenu1 = nullptr;
    Text* textStarMenu2 = nullptr;
    Text* textStarMenu3 = nullptr;
    Text* textStarMenu4 = nullptr;
    Text* amoutStar = nullptr;
    GameObject* objLevel = nullptr;
    Text* textLevel = nullptr;
    std::vector<GameObject*> objLevels;  // the four level lists
    Transform* transLevel1 = nullptr;
    Transform* transLevel2 = nullptr;
    Transform* transLevel3 = nullptr;
    Transform* transLevel4 = nullptr;
    GameObject* objGamePlay = nullptr;
    Text* namelevelGamePlaytext = nullptr;
    GameObject* objIntroLevel1 = nullptr;
    GameObject* objIntroLevel2 = nullptr;
    GameObject* panelFade = nullptr;
    PanelEffect* panelEffect = nullptr;

    // --- panels ---
    GameObject* objPause = nullptr;
    GameObject* objPauseGamePlay = nullptr;
    GameObject* objPauseStartGame = nullptr;
    GameObject* objWin = nullptr;
    GameObject* objGoPerfect = nullptr;  // child 0: perfect graphic (0) and go graphic (1)
    Text* textPercentGift = nullptr;
    GiftSegments* giftSegments = nullptr;  // the meter as the player reads it ("2 / 6")
    GameObject* objGiftTextNotOpen = nullptr;
    GameObject* objGiftOpen = nullptr;
    GameObject* blurNext = nullptr;
    GameObject* objRatting = nullptr;
    // The moments that take the win panel's place: a pack finished, the whole game finished.
    GameObject* objPackComplete = nullptr;
    Text* textPackComplete = nullptr;  // which pack
    Text* textPackNext = nullptr;      // the continue button's word: the next pack, or the lists
    GameObject* objGameComplete = nullptr;
    GameObject* objLeave = nullptr;
    GameObject* objShopPanel = nullptr;
    Animator* animShop = nullptr;
    Text* textHint = nullptr;
    ManagerShop* managerShop = nullptr;

    // --- buttons wired at start-up ---
    Button* btnMenu = nullptr;
    Button* btnBackMenuPack = nullptr;
    Button* btnBackLevel = nullptr;
    Button* btnBackMenuFromGamePlay = nullptr;
    Button* btnEnbPauseGamePlay = nullptr;
    Button* btnEnbPauseStartGame = nullptr;
    Button* btnDisPause = nullptr;
    Button* btnPlayNow = nullptr;
    Button* btnReload = nullptr;
    Button* btnShop = nullptr;
    Button* btnPlusShop = nullptr;
    Button* btnOutShop = nullptr;
    Button* btnOkGift = nullptr;

    // --- state ---
    std::string nameMenu1 = "Exercise";
    std::string nameMenu2 = "Beginner";
    std::string nameMenu3 = "Advanced";
    std::string nameMenu4 = "Master";
    std::vector<GameObject*> Level;  // all 240 level buttons
    std::vector<GameObject*> LevelN1, LevelN2, LevelN3, LevelN4;  // 60 per pack
    int indexLevel = 0;
    int indexValuePlayNow = 0;
    int indexAmountStar = 0;
    bool lockControl = false;  // the board's touch lock
    float percentCurrent = 0;
    std::string stringLevelSave;
    bool isNotPercent = false;
    bool lockNextBtn = false;
    bool isRecived = false;
    int indexRandomShop = 0;
    FinishedByWin winFinish;  // what the last win finished

    // --- packs and level selection ---
    void MenuPackGame(int index);
    void MenuPackControl(int code);
    void LoadLevel(Text* text);
    void LoadLevelControl();
    void PlayNow();
    void PlayNowControl();
    int ChooseLevelPlayNow();
    void LoadLevel(int index);
    void SetUnLockLevel();
    void SetStarMenu();
    void MathAmountStar();
    void SetTextGamePlay(int indexLevel);
    void IntroLevel(int indexLevel);
    void EnbCameraSize();
    void DisCameraSize();

    // --- win sequence ---
    void WinPanel();
    void SetPercentGift(int index);
    void SetCheckGift(int index, int indexL);
    void SetOpenGift();
    void SetCloseGift();
    void DelayPerfect();
    void SetPerfectFly();
    void EndPerfectFly();
    void NextLevel();
    void SetGoFly();
    void EndGoFly();
    void SetNextLevel();
    void OpenRatting();
    // A fade between screens is under way.
    bool IsFading() const;
    // Every reference field the scene has to wire, by name (checked when it is created).
    std::vector<AuthoredReference> References() const;

    // --- navigation ---
    void MenuGame();
    void MenuControl();
    void BackMenuPackGame();
    void BackMenuPackControl();
    void BackLevelGame();
    void BackLevelControl();
    void BackLevelGameFromGamePlay();
    void BackLevelControlFromGamePlay();
    void SetOpenPause(bool isGamePlay);
    void SetDisPause();
    void BtnReload();

    // --- prompts ---
    void LaterRatting();
    void OkRattingPanel();
    void DelayAfterPanelRatting();
    void BtnRating();
    void BtnShareFacebook();
    void BtnLeaderBroad();
    void OpenLeave();
    void Close_Stay_Leave();
    void QuitLeave();

    // --- coins and shop ---
    void SetTextHint();
    void SetTextHint(int minus);
    void SetTextHintPlus(int plus);
    void EnbShop();
    void OutShop();
    void DisShop();
    void HandleRemoteSettingsUpdate();

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    SettingsStore& store() const;
    void StartFade(int code);
    void SetTimeScale(float scale);
    void PostEvent(const std::string& name);
    void ScheduleGoFly();
    void BindButtons();
    void SetSound();
    void SetAddList();
    void SetLevelIndex();
    void SetTextMenu();
    void StartLevel(int index);
    void ShowLevelList(int pack);
    void StoreCoins(int value);
    std::vector<GameObject*>& PackList(int pack);
    const std::string& MenuName(int pack) const;
    Perfect& banner() const;
    void PlayBanner(int key);
    Routine NextLevelNextFrame();
    void RecordStarTotal();
    // After the banner (or the rating prompt): the win panel, or the moment of a finished
    // pack or game in its place.
    void ShowWinOutcome();
    void HideWinOutcome();
    void EndPlayScreenSequences();
    Routine ShowPauseContentNextFrame();

    // Names of the delayed calls, so that leaving the play screen can cancel them.
    static constexpr std::string_view kGoFlyCall = "SetGoFly";
    static constexpr std::string_view kPerfectCall = "DelayPerfect";
    static constexpr std::string_view kAfterRatingCall = "DelayAfterPanelRatting";

    RoutineId nextLevelRoutine_ = 0;  // a next-level press waiting for its frame
    bool starTotalPending_ = false;   // won, and the star total not yet recorded
    RemoteSettings* remoteSettings_ = nullptr;
    RemoteSettings::ListenerId remoteListener_ = 0;
};

}  // namespace tabby
