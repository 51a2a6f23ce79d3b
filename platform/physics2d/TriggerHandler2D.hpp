#pragma once

namespace host {

class Collider2D;

// A component told, after each physics step, when another collider begins, goes on or ends touching one of
// its object's trigger colliders (or, on a trigger's partner, its own collider). Each touching pair is told
// on both sides, entries and exits once, stays every step in between.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

} // namespace host
