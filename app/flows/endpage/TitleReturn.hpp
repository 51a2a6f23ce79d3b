#pragma once
#include <memory>

#include "app/catalogue/records/TitleData.hpp"

namespace Orlind::App {

// The title the details screen's back button resumes after the reader left an end page for a suggested
// title; held for the current runtime.
class TitleReturn {
public:
    static std::shared_ptr<Backend::TitleData> TitleToReturnToOnBackPressed();
    static void SetTitleToReturnToOnBackPressed(std::shared_ptr<Backend::TitleData> title);
};

} // namespace Orlind::App
