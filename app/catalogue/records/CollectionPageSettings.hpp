#pragma once
#include <string>
#include <vector>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/FirebaseColorRGBFloat01.hpp"

namespace Orlind::App::Backend {

// The collection page's settings inside the environment document.
struct CollectionPageSettings {
    // The colour of one book type.
    struct BookTypeColorTuple {
        std::string BookType;
        FirebaseColorRGBFloat01 ColorInternal;

        host::Color Color() const { return ColorInternal.DisplayColor(); }
        void SetColor(const host::Color& c) { ColorInternal.SetDisplayColor(c); }

        void CloudFields(CloudFieldReader& r) {
            r.Field("bookType", BookType);
            r.Field("color", ColorInternal);
        }
    };

    // "basic", "interactive", "animated", "" (every other type) and "default", in this order.
    static std::vector<BookTypeColorTuple> DefaultBookTypeColors();

    std::vector<BookTypeColorTuple> BookTypeColors = DefaultBookTypeColors();
    bool ShowTopBannerShadow = true;

    void CloudFields(CloudFieldReader& r) {
        r.Field("bookTypeColors", BookTypeColors);
        r.Field("showTopBannerShadow", ShowTopBannerShadow);
    }
};

} // namespace Orlind::App::Backend
