/*
 * Builds user interface elements in layers: MakeNode and MakeCover create an object with its
 * rectangle, AddImage puts a picture on it, and the text, button, field and panel builders combine
 * these. Each builder attaches to the parent it is given and hands back the part a caller goes on
 * to set up, while the title logo returns nothing. Child order matters, since the frame of a modal
 * panel and the word on a button are looked up as child 0. AddSlideUp relies on that same order to
 * animate a finished panel.
 */
#include "scene/screens/ui_kit.h"

#include <memory>
#include <utility>

#include "host/button.h"
#include "host/runtime.h"
#include "host/text_field.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "scene/screens/clips.h"

namespace tabby {

namespace {
// The alpha is also where the fade in AddSlideUp ends, so changing it here keeps still and
// animated panels equally dark.
const Color kDim{0, 0, 0, 0.55f};
const Color kInk{0.25f, 0.2f, 0.3f, 1};
// The same ink as kInk at 0.4 alpha, so a hint reads as a paler form of the typed text.
const Color kPlaceholderInk{0.25f, 0.2f, 0.3f, 0.4f};
}  // namespace

GameObject* MakeNode(Runtime& runtime, Transform* parent, std::string name, Vec2 position, Vec2 size) {
    GameObject* object = runtime.CreateObject(std::move(name), parent);
    object->AddComponent<UiRect>()->SetFixed({0.5f, 0.5f}, size);
    object->transform()->SetLocalPosition({position.x, position.y, 0});
    return object;
}

GameObject* MakeCover(Runtime& runtime, Transform* parent, std::string name) {
    GameObject* object = runtime.CreateObject(std::move(name), parent);
    object->AddComponent<UiRect>()->SetStretch();
    return object;
}

Image* AddImage(GameObject* object, std::string sprite, bool raycastTarget) {
    Image* image = object->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->raycastTarget = raycastTarget;
    return image;
}

Image* MakeImage(Runtime& runtime, Transform* parent, std::string name, std::string sprite, Vec2 position, Vec2 size,
                 bool raycastTarget) {
    return AddImage(MakeNode(runtime, parent, std::move(name), position, size), std::move(sprite), raycastTarget);
}

Text* MakeText(Runtime& runtime, Transform* parent, std::string name, std::string text, Vec2 position, Vec2 size,
               int fontSize) {
    Text* label = MakeNode(runtime, parent, std::move(name), position, size)->AddComponent<Text>();
    label->text = std::move(text);
    label->font = kGameFont;
    label->fontSize = fontSize;
    label->color = kInk;
    // Text lets taps through, so a tap on a button's word or a field's hint reaches the image
    // behind it.
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(Runtime& runtime, Transform* parent, std::string name, std::string sprite, Vec2 position, Vec2 size,
                   std::string label) {
    GameObject* object = MakeNode(runtime, parent, std::move(name), position, size);
    // The sprite name is moved away here, which is why the colour choice below reads it back from
    // the image.
    const Image* image = AddImage(object, std::move(sprite), /*raycastTarget=*/true);
    Button* button = object->AddComponent<Button>();
    // The word becomes the button's first child, and the start screen fetches it as child 0. An
    // empty label creates no child at all, so such a lookup works only on buttons built with a
    // word.
    if (!label.empty()) {
        Text* word = MakeText(runtime, object->transform(), "Label", std::move(label), {0, 0}, size, 64);
        // White reads on the coral buttons; on the soft cream one only ink does.
        if (image->sprite != "button_wide_soft") word->color = {1, 1, 1, 1};
    }
    return button;
}

void MakeTitleLogo(Runtime& runtime, Transform* parent) {
    GameObject* logo = MakeNode(runtime, parent, "Title", {0, 560}, {1000, 300});
    // A soft shadow under the coral name, offset down a little.
    Text* shadow = MakeText(runtime, logo->transform(), "Shadow", "Tabby Trail", {0, -10}, {1000, 220}, 150);
    // The same coral as the name at 0.35 alpha. The shadow is created before the name so that it
    // lies behind it.
    shadow->color = {0.878f, 0.404f, 0.290f, 0.35f};
    Text* name = MakeText(runtime, logo->transform(), "Name", "Tabby Trail", {0, 0}, {1000, 220}, 150);
    name->color = {0.878f, 0.404f, 0.290f, 1};  // coral_dark
    MakeImage(runtime, logo->transform(), "Paw", "icon_paw", {0, -150}, {96, 96});
}

TextField* MakeTextField(Runtime& runtime, Transform* parent, std::string name, std::string placeholder, Vec2 position,
                         int maxLength, bool hideCharacters) {
    constexpr Vec2 kBox{700, 130};
    // Leaves (700 - 620) / 2 = 40 units free at each side and 10 above and below.
    constexpr Vec2 kInside{620, 110};  // the words keep clear of the rounded ends
    GameObject* box = MakeNode(runtime, parent, std::move(name), position, kBox);
    AddImage(box, "text_field", /*raycastTarget=*/true);
    TextField* field = box->AddComponent<TextField>();
    field->maxLength = maxLength;
    field->hideCharacters = hideCharacters;
    // The value and the hint share one place, size and alignment, so typed words start exactly
    // where the hint stood.
    field->textComponent = MakeText(runtime, box->transform(), "Value", "", {0, 0}, kInside, 56);
    field->textComponent->alignment = TextAlignment::MiddleLeft;
    Text* hint = MakeText(runtime, box->transform(), "Placeholder", std::move(placeholder), {0, 0}, kInside, 56);
    hint->alignment = TextAlignment::MiddleLeft;
    hint->color = kPlaceholderInk;
    field->placeholder = hint->gameObject();
    // The box image is the tap target, since neither text takes raycasts; the button on it only
    // passes the tap on as focus.
    box->AddComponent<Button>()->onClick().AddListener([field] { field->Focus(); });
    return field;
}

GameObject* MakeModalPanel(Runtime& runtime, Transform* parent, std::string name, std::string frameSprite,
                           Vec2 frameSize) {
    GameObject* cover = MakeCover(runtime, parent, std::move(name));
    Image* dim = AddImage(cover, "", /*raycastTarget=*/true);
    dim->color = kDim;
    // Has to stay the cover's first child: PanelFrame and the clips that animate the frame find it
    // by index 0, not by name.
    MakeImage(runtime, cover->transform(), "Frame", std::move(frameSprite), {0, 0}, frameSize, /*raycastTarget=*/true);
    return cover;
}

GameObject* MakeHero(Runtime& runtime, Transform* parent, std::string name, Vec2 position) {
    GameObject* hero = MakeNode(runtime, parent, std::move(name), position, {560, 560});
    AddImage(hero, "board_backing");
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Column 0 to 2 gives x of -170, 0 and 170, and row 0 to 2 gives y of 170, 0 and -170,
            // so row 0 is at the top. Cells of 160 on a step of 170 leave gaps of 10 and span 500
            // of the 560 backing.
            MakeImage(runtime, hero->transform(), "HeroCell", "cell",
                      {170.0f * static_cast<float>(column - 1), 170.0f * static_cast<float>(1 - row)}, {160, 160});
        }
    }
    // Added after the cells so that it is drawn over the middle one.
    MakeImage(runtime, hero->transform(), "HeroCat", "resting_cat_0", {0, 0}, {170, 170});
    return hero;
}

// Meant for a cover from MakeModalPanel; on another object child 0 would be something else.
Transform* PanelFrame(GameObject* modal) { return modal->transform()->GetChild(0); }

void AddSlideUp(GameObject* modal) {
    constexpr float kBelowScreen = -1500;  // canvas units under the frame's place
    constexpr float kOvershoot = 30;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "SlideUp";
    clip->length = kSlideUpSeconds;
    // With 0.35 seconds in all, the frame rises from -1500 to 30 above its place by 0.28 seconds,
    // then settles back to 0.
    clip->tracks.push_back(MakeTrack({0}, AnimatedProperty::PositionY,
                                     {{0, kBelowScreen}, {kSlideUpSeconds * 0.8f, kOvershoot}, {kSlideUpSeconds, 0}}));
    // The empty path means the cover itself. Its alpha reaches 0.55 at 0.21 seconds, before the
    // frame arrives.
    clip->tracks.push_back(MakeTrack({}, AnimatedProperty::ColorA, {{0, 0}, {kSlideUpSeconds * 0.6f, kDim.a}}));
    AddOneClipAnimator(modal, std::move(clip), AnimatorUpdateMode::Unscaled);
}

}  // namespace tabby
