#pragma once
#include <string>

#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Scrolling {

// Marks a clone of a template pool: the pool it belongs to, and whether it is in the pool (free) now.
class PoolObject : public host::Component {
public:
    std::string poolName;
    bool isPooled = false;

    void Fields(host::FieldVisitor& v) override;
};

} // namespace Orlind::App::Scrolling
