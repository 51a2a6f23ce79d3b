#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "ui/Canvas.hpp"

namespace Orlind::App::UI {

// Scales its root canvas to the screen, but only when enabled or asked (Rescale): a change of screen size
// alone does not rescale. It writes the canvas's values only when they changed.
class LazyCanvasScaler : public host::Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    static constexpr float kLogBase = 2;

    void Fields(host::FieldVisitor& v) override;

    float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void setReferencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    host::Vector2 referenceResolution() const { return m_ReferenceResolution; }
    // A component nearer to 0 than 0.00001 becomes 0.00001 (of its sign), so that the scale never divides
    // by zero.
    void setReferenceResolution(host::Vector2 value);
    ScreenMatchMode screenMatchMode() const { return m_ScreenMatchMode; }
    void setScreenMatchMode(ScreenMatchMode mode) { m_ScreenMatchMode = mode; }
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void setMatchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }

    void Rescale() { isDirty = true; }

    // The scale for a screen size (pixels) against a reference resolution.
    static float ScaleFor(ScreenMatchMode mode, host::Vector2 screen, host::Vector2 reference, float match);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    virtual void Handle();
    virtual void HandleScaleWithScreenSize();

    host::Ref<host::Canvas> m_Canvas;

private:
    void Write(float scaleFactor, float referencePixelsPerUnit);

    float m_ReferencePixelsPerUnit = 100;
    host::Vector2 m_ReferenceResolution{800, 600};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0;
    float m_PrevScaleFactor = 1;
    float m_PrevReferencePixelsPerUnit = 100;
    bool isDirty = false;
};

} // namespace Orlind::App::UI

HOST_ENUM_NAMES(Orlind::App::UI::LazyCanvasScaler::ScreenMatchMode,
                {Orlind::App::UI::LazyCanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                {Orlind::App::UI::LazyCanvasScaler::ScreenMatchMode::Expand, "Expand"},
                {Orlind::App::UI::LazyCanvasScaler::ScreenMatchMode::Shrink, "Shrink"});
