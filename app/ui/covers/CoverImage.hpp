#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "app/catalogue/records/TitleData.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class AspectRatioFitter;
class Button;
class ParticleSystem;
class RawImage;
class RectTransform;
class SceneObject;
class Texture2D;
} // namespace host

namespace Orlind::App::Covers {

// The large cover of the details screen and of an end-page entry: the picture at its aspect ratio, a click
// that carries the title, a coming-soon group and a heart effect.
class CoverImage : public host::Component {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    host::Ref<host::RawImage> previewImage;
    host::Ref<host::AspectRatioFitter> previewImageAspectRatioFitter;
    host::Ref<host::Button> button;
    host::Ref<host::ParticleSystem> heartEffect;
    host::Ref<host::SceneObject> ComingSoonGroup;
    host::Event<TitlePtr> onCoverClicked;

    void Fields(host::FieldVisitor& v) override;

    const TitlePtr& titleData() const { return titleData_; }
    // Shows the title's cover; a cover that was never cached clears the old picture first. A picture that
    // arrives after the next call is dropped. `onLoadedCallback` runs once the picture is applied.
    host::Task<void> DefineFromMetadata(TitlePtr metadata, std::function<void()> onLoadedCallback = {});
    // None draws nothing and keeps the texture as it was.
    void SetImage(std::shared_ptr<host::Texture2D> texture);
    void Favourite();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TitlePtr titleData_;
    uint64_t generation_ = 0;
    host::EventToken clickToken_;
};

// Keeps a flag picture's height at the picture's aspect ratio.
class TitleFlagRatioAdjuster : public host::Component {
public:
    void AdjustFlagSize();

protected:
    void Awake() override;

private:
    host::Ref<host::RawImage> flagImage_;
    host::Ref<host::RectTransform> flagRectTransform_;
};

} // namespace Orlind::App::Covers
