#pragma once
// Small builders for the authored user interface: screens, panels, images, texts and buttons
// on the 1080 x 1920 canvas. Positions are canvas units from the parent's centre.

#include <string>

#include "host/math.h"

namespace tabby {

class Button;
class GameObject;
class Image;
class Runtime;
class Text;
class TextField;
class Transform;

inline constexpr const char* kGameFont = "Quicksand-Bold";

// An element of `size` centred at `position` in its parent.
GameObject* MakeNode(Runtime& runtime, Transform* parent, std::string name, Vec2 position, Vec2 size);
// An element covering its parent.
GameObject* MakeCover(Runtime& runtime, Transform* parent, std::string name);

Image* AddImage(GameObject* object, std::string sprite, bool raycastTarget = false);
Image* MakeImage(Runtime& runtime, Transform* parent, std::string name, std::string sprite, Vec2 position, Vec2 size,
                 bool raycastTarget = false);
Text* MakeText(Runtime& runtime, Transform* parent, std::string name, std::string text, Vec2 position, Vec2 size,
               int fontSize);
// An image that takes clicks, with an optional word written on it.
Button* MakeButton(Runtime& runtime, Transform* parent, std::string name, std::string sprite, Vec2 position, Vec2 size,
                   std::string label = {});

// The game's name as the title logo, where the loading screen and the start screen both
// show it, so it stays in place from one to the other.
void MakeTitleLogo(Runtime& runtime, Transform* parent);

// The hero art: the sleeping tabby ("HeroCat") on a little board of three by three cells.
GameObject* MakeHero(Runtime& runtime, Transform* parent, std::string name, Vec2 position);

// A one-line text entry on the "text_field" box: a tap gives it the keyboard; `placeholder`
// shows, greyed, while it is empty.
TextField* MakeTextField(Runtime& runtime, Transform* parent, std::string name, std::string placeholder, Vec2 position,
                         int maxLength, bool hideCharacters = false);

// A modal panel: a dimmed cover that keeps touches from the screens below, with a framed
// panel in the middle. Returns the cover (the object that is shown and hidden); the frame is
// its child 0.
GameObject* MakeModalPanel(Runtime& runtime, Transform* parent, std::string name, std::string frameSprite,
                           Vec2 frameSize);
Transform* PanelFrame(GameObject* modal);
// Each time the modal panel is shown its frame slides up from below the screen while the
// cover darkens: the win moment's panels come up this way. Real time, so it never stops
// half-way while the game clock stands.
void AddSlideUp(GameObject* modal);
inline constexpr float kSlideUpSeconds = 0.35f;

}  // namespace tabby
