#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/graph/NodeInfo.hpp"
#include "engine/metadata/BookMetadata.hpp"
#include "engine/metadata/Version.hpp"
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"

namespace Wendle::Engine {

// The base of every node of a page's graph.
class RuntimeNode : public host::Component, public IMinimumVersion {
public:
    // Authoring data, never read while reading a book.
    host::Vector2 editorPosition;
    std::string infoBoxMessage;
    std::string warningBoxMessage;
    std::string errorBoxMessage;
    // Names a group of nodes; blank means no label.
    std::string label;

    // Raised every time the node is entered, before its step, with the node that passed control here.
    host::Event<RuntimeNode*> OnInputReceived;

    void CallOnInputReceived(RuntimeNode* sender);
    bool HasLabel() const;

    virtual std::string GetTitle() const { return Info().title; }
    // The icon resource's name: "{category}-Icon" when such a resource exists, else "Default-Icon".
    virtual std::string GetIcon() const;
    BookMetadata::EngineVersion GetMinimumVersion() const override;
    // One line that says what the configured node does.
    virtual std::string ToString() const { return GetTitle(); }

    static const NodeInfo& StaticInfo() {
        static const NodeInfo info{"", "", false};
        return info;
    }
    virtual const NodeInfo& Info() const { return StaticInfo(); }
    virtual std::vector<FieldAnnotation> FieldAnnotations() const {
        return {FieldAnnotation{"label", FieldAnnotation::Kind::LabelRef, {}, false, {}, {}, {}}};
    }

    void Fields(host::FieldVisitor& v) override;

    // Whether an icon resource exists; the app sets it where resources are available.
    static inline std::function<bool(const std::string&)> iconResourceExists;

protected:
    // Disabling a node stops its frame tasks.
    void OnDisable() override { StopAllTasks(); }
};

// Whether a node class hides the default label field in the editor.
struct SuppressDefaultLabelAttribute {
    static bool ExistsOnType(const RuntimeNode& node) { return node.Info().suppressDefaultLabel; }
    template <class T> static bool ExistsOnType() { return T::StaticInfo().suppressDefaultLabel; }
};

} // namespace Wendle::Engine
