#pragma once
// The order in which a frame is drawn, for every renderer: the world through the main camera
// (sprites and world texts by sorting order, ties in scene order), then every canvas by its
// sorting order (ties in the order they were enabled), its elements in scene order, children
// over parents. A renderer implements the four draw calls; the walk decides what and when.

#include <vector>

#include "host/ui_rect.h"

namespace tabby {

class Canvas;
class Component;
class GameObject;
class Image;
class Runtime;
class SpriteRenderer;
class Text;
class WorldText;

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual void DrawSprite(const SpriteRenderer& sprite) = 0;
    virtual void DrawWorldText(const WorldText& text) = 0;
    virtual void DrawImage(const Image& image, const UiFrame& frame) = 0;
    virtual void DrawText(const Text& text, const UiFrame& frame) = 0;
};

class SceneWalk {
public:
    SceneWalk();
    // Calls the target for everything visible this frame, in drawing order. Its lists are
    // kept between frames, so a steady frame takes nothing from the heap.
    void Walk(const Runtime& runtime, DrawTarget& target);

private:
    struct WorldItem {
        int order = 0;
        int sequence = 0;  // scene order, for ties
        const Component* part = nullptr;
        bool text = false;
    };
    void CollectWorld(const GameObject& object);
    void WalkCanvas(const GameObject& object, const UiFrame& parent, const UiFrame& root, bool isRoot,
                    DrawTarget& target);

    std::vector<WorldItem> world_;
    std::vector<const Canvas*> canvases_;
};

}  // namespace tabby
