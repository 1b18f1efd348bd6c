/*
 * Builds a hidden modal panel with a question and two answer buttons. Each answer's strings and
 * action are moved into its button, and the back key gets the caller's own code.
 */
#include "scene/screens/prompt.h"

#include <utility>

#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
void AddAnswer(Runtime& rt, Transform* frame, PromptAnswer answer, float y) {
    MakeButton(rt, frame, std::move(answer.buttonName), std::move(answer.sprite), {0, y}, {560, 150}, std::move(answer.label))
        ->onClick()
        .AddListener(std::move(answer.action));
}
}  // namespace

GameObject* BuildPrompt(Runtime& rt, Transform* canvas, std::string name, int backCode, std::string question,
                        PromptAnswer first, PromptAnswer second) {
    GameObject* prompt = MakeModalPanel(rt, canvas, std::move(name), "panel_small", {880, 680});
    prompt->AddComponent<SystemBack>()->indexType = backCode;
    Transform* frame = PanelFrame(prompt);
    MakeText(rt, frame, "Question", std::move(question), {0, 170}, {800, 200}, 64);
    // At -60 and -230, the 150-unit buttons have 20 units between them, and the lower edge at -305
    // stays inside the panel's half height of 340.
    AddAnswer(rt, frame, std::move(first), -60);
    AddAnswer(rt, frame, std::move(second), -230);
    prompt->SetActive(false);
    return prompt;
}

}  // namespace tabby
