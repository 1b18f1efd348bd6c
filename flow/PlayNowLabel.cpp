/*
 * Names the play-now level on the button, worked out afresh from the stored solved counts at each
 * enabling; without a label it does nothing.
 */
#include "flow/PlayNowLabel.h"

#include <string>

#include "flow/level_rules.h"
#include "flow/progress.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "host/ui_graphics.h"

namespace tabby {

void PlayNowLabel::OnEnable() {
    if (label == nullptr) return;
    const int level = PlayNowLevel(Progress::AllSolvedCounts(runtime().services().Get<SettingsStore>()));
    label->text = "Play \u00b7 Level " + std::to_string(level);
}

}  // namespace tabby
