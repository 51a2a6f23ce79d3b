#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/session/SaveDataContainerCollection.hpp"
#include "engine/store/Variable.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

// The book's typed variables: one store per book, in the book main scene. It holds the author's design
// values, builds the live values from them (restored from the session's save data when the title is
// resumed), lets nodes read, set and reset them, tells listeners of every change, and writes the live
// values into the save data whenever the session is persisted.
class Store : public host::Component {
public:
    struct NamedVariable {
        std::string name;
        Variable variable;
        void Fields(host::FieldVisitor& v);
    };

    // The save-data key of a variable is this prefix followed by its name.
    static constexpr const char* SessionSaveDataVariableKeyPrefix = "Wendle.Engine.Store.Variable.";

    // The design values, set by the book's author; never changed at run time.
    std::vector<NamedVariable> variables;
    // The live values: a copy of `variables`, in the same order, once initialised.
    std::vector<NamedVariable> runtimeVariables;
    bool hasBeenInitialised = false;

    // Names are compared exactly; when two entries share a name, the first one wins everywhere.
    std::vector<std::string> GetVariableNames() const;
    // The type of the first design variable of that name; String when there is none. Does not initialise.
    Variable::Type GetVariableType(const std::string& variableName) const;
    // The live value. A name the store lacks throws "Variable not found: " + the name
    // (or "< EMPTY STRING>" for an empty name).
    Variable GetVariable(const std::string& variableName);
    // Replaces the live variable (its type included) and calls the name's change callbacks. A name the store
    // lacks throws "Variable not found." and changes nothing.
    void SetValue(const std::string& variableName, const Variable& value);
    // Puts the design value back and calls the name's change callbacks. A name the store lacks is logged.
    void ResetValue(const std::string& variableName);

    // Change callbacks run synchronously, in subscription order, on every SetValue and ResetValue of the name,
    // also when the value stays the same. A raise walks a snapshot: unsubscribing during it is safe, and a
    // callback removed during a raise is still called in that raise.
    host::EventToken SubscribeToChange(const std::string& variableName, std::function<void()> callback);
    void UnsubscribeToChange(const std::string& variableName, host::EventToken& token);

    // The node's store: the field when it is set, else the first active Store of the loaded scenes, which is
    // then kept in the field. Find gives nullptr when there is none; Resolve throws.
    static Store* Find(host::Ref<Store>& field);
    static Store& Resolve(host::Ref<Store>& field);

    // Authoring check: rebuilds the live values when their number differs from the design values'.
    void OnValidate();

    void Fields(host::FieldVisitor& v) override;

protected:
    // Takes the session's save data of this moment as the restore source and subscribes to the save event.
    void Awake() override;
    void OnDestroy() override;

private:
    void InitialiseIfNeeded();
    void Restore(const SaveDataContainerCollection& source);
    // The save event's handler: writes every live value into the session's new save data.
    void Persist();
    NamedVariable* FindLive(const std::string& variableName);
    const NamedVariable* FindDesign(const std::string& variableName) const;
    void RaiseChanged(const std::string& variableName);

    std::optional<SaveDataContainerCollection> restoreSource_;
    // Created on first subscription.
    std::map<std::string, host::Event<>> changeListeners;
    host::EventToken persistToken_;
};

} // namespace Wendle::Engine
