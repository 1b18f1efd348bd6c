#pragma once
// On the rewarded-video offer's blocker: while the offer waits for its cool-down, the video
// button is drawn greyed out and the time left is written under it ("Next video in 1:45"),
// rewritten once a second. When the wait is over it runs the cool-down check, so an open
// shop offers the video as soon as it may instead of waiting for the next level.

#include "host/component.h"

namespace tabby {

class Image;
class Text;

class VideoOfferCountdown : public UpdatingComponent {
public:
    Image* button = nullptr;  // the video button's image
    Text* label = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    int shownSeconds_ = -1;
};

}  // namespace tabby
