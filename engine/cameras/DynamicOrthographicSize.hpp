#pragma once
#include <string>

#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {
class Camera;
}

namespace Wendle::Engine {

// A letterboxing camera: between the safe and the maximum aspect ratio the screen is filled; beyond them
// the camera's rectangle shrinks (or, with the ratios the other way round, its size grows).
class DynamicOrthographicSize : public host::Component {
public:
    struct AspectRatio {
        int width = 4;
        int height = 3;
        float Value() const { return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0; }
        std::string ToString() const { return std::to_string(width) + "/" + std::to_string(height); }
        void Fields(host::FieldVisitor& v);
    };
    AspectRatio maxAspectRatio;
    AspectRatio safeAspectRatio;
    float originalOrthographicSize = 5;
    host::Ref<host::Camera> cam;
    int screenWidth = 0;

    // The camera rectangle and orthographic size for a screen aspect.
    static host::Rect RectFor(float maxAspect, float safeAspect, float screenAspect);
    static float SizeFor(float maxAspect, float safeAspect, float screenAspect, float originalSize);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Fit();
};

} // namespace Wendle::Engine
