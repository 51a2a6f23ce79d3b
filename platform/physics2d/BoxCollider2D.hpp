#pragma once
#include "physics2d/Collider2D.hpp"

namespace host {

// A rectangle of `size` about the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    void Fields(FieldVisitor& v) override;
    size_t ShapeKey() const override;

protected:
    void Awake() override;
    bool ContainsLocal(Vector2 local) const override;
    std::vector<Vector2> LocalOutline() const override;
};

} // namespace host
