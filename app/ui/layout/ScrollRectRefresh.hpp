#pragma once
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Image;
class ScrollRect;
} // namespace host

namespace Orlind::App::Layout {

// Pull to refresh: pulling the content of its scroll view down past the top fades in the refresh picture;
// at the full pull (`maxDragDown` of the view's height) the picture turns white and shows that letting go
// refreshes, and every finger lifted in such a frame raises `onRefresh`. It listens to the scroll view next
// to the other listeners, which keep listening.
class ScrollRectRefresh : public host::Component {
public:
    host::Ref<host::Image> refreshImage;
    host::AssetRef acceptedSprite;
    host::AssetRef notAcceptedSprite;
    host::Ref<host::ScrollRect> scrollRect;
    float offset = 0;
    float maxDragDown = 0.2f;
    host::Event<> onRefresh;
    float initialPosition = 0;
    float height = 0;

    void Fields(host::FieldVisitor& v) override;
    // The scroll view moved.
    void OnScrollMove(host::Vector2 normalizedPosition);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();
    host::Ref<host::ScrollRect> listened_;
    host::EventToken token_;
};

} // namespace Orlind::App::Layout
