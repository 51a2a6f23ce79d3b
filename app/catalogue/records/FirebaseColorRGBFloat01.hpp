#pragma once
#include "app/catalogue/records/CloudFieldReader.hpp"
#include "math/Math.hpp"

namespace Orlind::App::Backend {

// A colour stored as a map of three floats from 0 to 1.
struct FirebaseColorRGBFloat01 {
    float R = 0;
    float G = 0;
    float B = 0;

    // (R, G, B) with alpha 1; setting it takes red, green and blue only.
    host::Color DisplayColor() const { return host::Color{R, G, B, 1}; }
    void SetDisplayColor(const host::Color& c) {
        R = c.r;
        G = c.g;
        B = c.b;
    }

    void CloudFields(CloudFieldReader& r) {
        r.Field("r", R);
        r.Field("g", G);
        r.Field("b", B);
    }
};

} // namespace Orlind::App::Backend
