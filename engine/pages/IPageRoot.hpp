#pragma once

namespace host {
class SceneObject;
}

namespace Wendle::Engine {

// The root of a page: the object under which its artwork and nodes lie, and switching it on and off.
class IPageRoot {
public:
    virtual ~IPageRoot() = default;
    virtual void EnableContent() = 0;
    virtual void DisableContent() = 0;
    virtual host::SceneObject* Content() const = 0;
    virtual void SetContent(host::SceneObject* content) = 0;
};

} // namespace Wendle::Engine
