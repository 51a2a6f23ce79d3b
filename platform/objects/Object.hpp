#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace host {

// Thrown when code uses a reference whose target was destroyed or never set.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A weak id: a slot and the generation of its occupant. A stale id never matches a new occupant.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at: scene objects, components, scenes.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    // False from the moment the object is destroyed, even before it is freed at the end of the frame.
    bool IsAlive() const;
    virtual std::string DebugName() const { return "object"; }

private:
    Handle handle_;
};

// The table behind every Ref: checked on each use, so a stale Ref reads as empty.
class ObjectTable {
public:
    static Handle Register(Object* object);
    static void MarkDestroyed(Handle h);
    static void Release(Handle h);
    static bool IsAlive(Handle h);
    static Object* Lookup(Handle h);
    static size_t LiveCount();
};

} // namespace host
