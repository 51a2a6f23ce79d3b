#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/Quad.hpp"

namespace Wendle::Engine {

class Page;

// Shows a page turn: a camera of its own looks at three quads that carry the previous, current and next page,
// each rendered by its page camera into a temporary texture. Moving the camera sideways turns the page.
class MultipageSwipeViewport : public host::Component {
public:
    static constexpr float framesPositionZ = -50;
    static constexpr float camPositionZ = -110;
    // Where the quad of a missing neighbour sits.
    static constexpr float DefaultFrameOffset = 13.333f;
    // Base of the rubber-band curve past the first and the last page.
    static constexpr float PastEndsDragCompliance = 1.2f;
    static constexpr const char* QuadShader = "Unlit/Texture";

    host::Ref<host::SceneObject> previousPageFrame;
    host::Ref<host::SceneObject> currentPageFrame;
    host::Ref<host::SceneObject> nextPageFrame;
    host::Ref<host::Camera> cam;

    // Starts showing the pages on the quads; a missing neighbour's quad stays hidden, far to its side.
    void BeginMultipageView(Page* previousPage, Page* currentPage, Page* nextPage);
    // The pages render to the screen again; the camera renders nothing and the quads are hidden.
    void EndMultipageView(Page* previousPage, Page* currentPage, Page* nextPage);
    // Puts the next quad right behind the current one, so that fading the current quad reveals it.
    void StackQuads();
    // swipeOffsetX in page widths (+1: the previous page fully shown); resistDrag applies the rubber band;
    // globalViewportOffset is the title menu's push, as a fraction of the view.
    void UpdateCameraPosition(float swipeOffsetX, bool resistDrag, host::Vector2 globalViewportOffset);
    void UpdateCurrentQuadTransparency(float transparency);

    // The rubber band: where a drag of x page widths past either end takes the view.
    static float ResistedOffset(float x);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;

private:
    enum Frame { Previous = 0, Current = 1, Next = 2 };
    host::SceneObject* FrameObject(Frame frame) const;
    // The width of the swipe camera's view in world units: 2 × orthographic size × aspect.
    float ViewWidth() const;
    void ShowPage(Frame frame, Page* page, float x);
    void SetUpQuadFromPage(Frame frame, Page& page);

    // The quads' renderers, taken when the component is created.
    host::Ref<host::Quad> renderers_[3];
};

} // namespace Wendle::Engine
