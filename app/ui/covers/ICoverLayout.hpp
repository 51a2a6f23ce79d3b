#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "objects/Ref.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App::Covers {

class CoverButton;

// How a collection view arranges its covers.
class ICoverLayout {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    virtual ~ICoverLayout() = default;
    virtual void GenerateLayout() = 0;
    // Completes once the covers are placed and the needed height reported; a call superseded by a later one
    // (or by Clear) hands its covers back and reports nothing.
    virtual host::Task<void> Populate(std::vector<TitlePtr> titles) = 0;
    virtual void Clear() = 0;
    virtual const std::vector<host::Ref<CoverButton>>& CoverButtons() const = 0;
    virtual void AddChangeListener(std::function<void(float)> listener) = 0;
    virtual void RemoveListeners() = 0;
};

} // namespace Orlind::App::Covers
