/*
 * Keeps the book's variables as two lists, the author's design values and the live values that
 * nodes read and change. Awake only copies the session's save data; the first read, write, reset
 * or save builds the live list from the design values and lays the saved values over it. A change
 * is stored in the live list before the listeners of that name are called. When the session
 * announces a save, the live values go back into its save data under prefixed keys.
 */
#include "engine/store/Store.hpp"

#include <stdexcept>
#include <utility>

#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {
namespace {

// The variable "score" is saved under "Wendle.Engine.Store.Variable.score". Restore and Persist
// both build their keys here, so that what one writes the other finds.
std::string KeyOf(const std::string& name) {
    return Store::SessionSaveDataVariableKeyPrefix + name;
}

// The type of the container that holds a saved value under the key, if any.
std::optional<Variable::Type> SavedTypeOf(const SaveDataContainerCollection& source, const std::string& key) {
    // The order matters only when several containers hold the key: the first hit is the type named
    // in Restore's warning.
    if (source.strings.TryGetValue(key))
        return Variable::Type::String;
    if (source.bools.TryGetValue(key))
        return Variable::Type::Boolean;
    if (source.ints.TryGetValue(key))
        return Variable::Type::Integer;
    if (source.floats.TryGetValue(key))
        return Variable::Type::Float;
    return std::nullopt;
}

// Puts the saved value of the variable's own type in place; false when the source has none of that type.
bool RestoreValue(const SaveDataContainerCollection& source, const std::string& key, Variable& variable) {
    switch (variable.type) {
    case Variable::Type::String:
        if (auto v = source.strings.TryGetValue(key)) {
            variable.stringValue = *v;
            return true;
        }
        return false;
    case Variable::Type::Boolean:
        if (auto v = source.bools.TryGetValue(key)) {
            variable.booleanValue = *v;
            return true;
        }
        return false;
    case Variable::Type::Integer:
        if (auto v = source.ints.TryGetValue(key)) {
            variable.integerValue = *v;
            return true;
        }
        return false;
    case Variable::Type::Float:
        if (auto v = source.floats.TryGetValue(key)) {
            variable.floatValue = *v;
            return true;
        }
        return false;
    }
    // Reached only for a type value outside the enum, which Restore filters out beforehand.
    return false;
}

// Writes the value into the container of its type, unless an earlier variable of the same name and type has
// written it already in this save (the first of a name wins, as everywhere else).
void SaveValue(SaveDataContainerCollection& target, const std::string& key, const Variable& variable) {
    // The lookups assume a target that starts without this store's keys, since a value already
    // there is kept. With two integer entries named "score", 1 and then 2, the 1 is saved. A type
    // outside the four matches no case and writes nothing.
    switch (variable.type) {
    case Variable::Type::String:
        if (!target.strings.TryGetValue(key))
            target.strings.SetValue(key, variable.stringValue);
        break;
    case Variable::Type::Boolean:
        if (!target.bools.TryGetValue(key))
            target.bools.SetValue(key, variable.booleanValue);
        break;
    case Variable::Type::Integer:
        if (!target.ints.TryGetValue(key))
            target.ints.SetValue(key, variable.integerValue);
        break;
    case Variable::Type::Float:
        if (!target.floats.TryGetValue(key))
            target.floats.SetValue(key, variable.floatValue);
        break;
    }
}

} // namespace

void Store::NamedVariable::Fields(host::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("variable", variable);
}

std::vector<std::string> Store::GetVariableNames() const {
    std::vector<std::string> names;
    names.reserve(variables.size());
    for (auto& v : variables)
        names.push_back(v.name);
    return names;
}

Variable::Type Store::GetVariableType(const std::string& variableName) const {
    auto* design = FindDesign(variableName);
    // Read from the design list, so the answer stays the declared type even after SetValue has put
    // a value of another type in the live entry.
    return design ? design->variable.type : Variable::Type::String;
}

Variable Store::GetVariable(const std::string& variableName) {
    InitialiseIfNeeded();
    if (auto* live = FindLive(variableName))
        return live->variable;
    throw std::runtime_error("Variable not found: " + (variableName.empty() ? "< EMPTY STRING>" : variableName));
}

void Store::SetValue(const std::string& variableName, const Variable& value) {
    InitialiseIfNeeded();
    auto* live = FindLive(variableName);
    if (!live)
        throw std::runtime_error("Variable not found.");
    *live = NamedVariable{variableName, value};
    // Raised after the assignment, so a callback that calls GetVariable already reads the new
    // value.
    RaiseChanged(variableName);
}

void Store::ResetValue(const std::string& variableName) {
    InitialiseIfNeeded();
    auto* live = FindLive(variableName);
    auto* design = FindDesign(variableName);
    if (!live || !design) {
        host::Log::Error("ResetValue Could not find variable: " + variableName);
        return;
    }
    // Copies type and value together, so a variable whose type was changed by SetValue gets its
    // declared type back.
    live->variable = design->variable;
    RaiseChanged(variableName);
}

host::EventToken Store::SubscribeToChange(const std::string& variableName, std::function<void()> callback) {
    // The name is not checked against the variables: a subscription to an unknown name is
    // accepted, but SetValue and ResetValue never raise it.
    return changeListeners[variableName].Subscribe(std::move(callback));
}

void Store::UnsubscribeToChange(const std::string& variableName, host::EventToken& token) {
    // Looked up with find, since operator[] would create an empty event for a name nobody has
    // subscribed to.
    auto it = changeListeners.find(variableName);
    if (it != changeListeners.end())
        it->second.Unsubscribe(token);
}

void Store::RaiseChanged(const std::string& variableName) {
    auto it = changeListeners.find(variableName);
    if (it != changeListeners.end())
        it->second.Raise();
}

// The pointer leads into runtimeVariables and is invalid once that list is rebuilt, so callers run
// InitialiseIfNeeded before they ask for it.
Store::NamedVariable* Store::FindLive(const std::string& variableName) {
    for (auto& v : runtimeVariables)
        if (v.name == variableName)
            return &v;
    return nullptr;
}

const Store::NamedVariable* Store::FindDesign(const std::string& variableName) const {
    for (auto& v : variables)
        if (v.name == variableName)
            return &v;
    return nullptr;
}

void Store::InitialiseIfNeeded() {
    if (hasBeenInitialised)
        return;
    // Starting from the design values means that a variable without a saved value keeps its design
    // one, and a saved key the book does not declare is passed over. Anything already in the live
    // list is replaced.
    runtimeVariables = variables;
    if (restoreSource_)
        Restore(*restoreSource_);
    restoreSource_.reset();
    hasBeenInitialised = true;
}

void Store::Restore(const SaveDataContainerCollection& source) {
    for (auto& live : runtimeVariables) {
        if (!Variable::IsKnownType(live.variable.type))
            continue;
        // Entries that share a name share a key, so two of the same type both receive the one
        // saved value.
        std::string key = KeyOf(live.name);
        if (RestoreValue(source, key, live.variable))
            continue;
        // A state saved before the book changed the variable's type: the book's declaration wins.
        if (auto saved = SavedTypeOf(source, key))
            host::Log::Warning("The saved value of the variable \"" + live.name + "\" is of type " +
                               host::EnumToString(*saved) + " but the book declares type " +
                               host::EnumToString(live.variable.type) + "; it keeps the book's value.");
    }
}

void Store::Persist() {
    if (!BookSession::bookSessionSaveData)
        return;
    // A store that no node has used yet is built here first; otherwise its restored values would
    // be left out of the new save data.
    InitialiseIfNeeded();
    for (auto& live : runtimeVariables)
        SaveValue(*BookSession::bookSessionSaveData, KeyOf(live.name), live.variable);
}

Store* Store::Find(host::Ref<Store>& field) {
    if (Store* store = field.Get())
        return store;
    if (!host::World::Exists())
        return nullptr;
    Store* found = host::FindFirstObjectByType<Store>();
    // A failed search leaves the field as it was, so the next call searches again.
    if (found)
        field = host::Ref<Store>(found);
    return found;
}

Store& Store::Resolve(host::Ref<Store>& field) {
    if (Store* store = Find(field))
        return *store;
    throw std::runtime_error("There is no variable store in the loaded scenes.");
}

void Store::OnValidate() {
    // Only the sizes are compared: with three entries on both sides, an edited design value does
    // not reach the live list here. The initialised flag is not touched, so a store not yet used
    // still restores on first use.
    if (runtimeVariables.size() != variables.size())
        runtimeVariables = variables;
}

void Store::Awake() {
    // This is a copy, so replacing the session's save data before the first use does not change
    // what this store restores.
    restoreSource_ = BookSession::bookSessionSaveData;
    // Unsubscribed by the destruction step, which the host always runs before freeing the store; until then a
    // store that is being destroyed still saves its values.
    persistToken_ = BookSession::WillPersistBookSession.Subscribe([this] { Persist(); });
}

void Store::OnDestroy() {
    BookSession::WillPersistBookSession.Unsubscribe(persistToken_);
}

void Store::Fields(host::FieldVisitor& v) {
    // Only the design list is visited; live values are kept through Persist instead.
    v.Field("variables", variables);
}

HOST_REGISTER_COMPONENT(Store, "Wendle.Engine.Store");

} // namespace Wendle::Engine
