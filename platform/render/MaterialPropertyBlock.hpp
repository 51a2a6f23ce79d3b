/*
 * Stores shader values in three maps keyed by property id. The overloads taking a name turn it
 * into an id with Shader::PropertyToID and call the id overloads, so a value set by name can be
 * read by id. The maps are independent: one id can hold a float, a vector and a texture at once.
 */
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "math/Math.hpp"
#include "render/Shader.hpp"

namespace host {

// Shader values for one renderer, over those of its shared material: floats, four-float vectors and textures
// (by the texture's name), each by property name or id. A value that is not set reads as 0 (or empty).
class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { floats_[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    float GetFloat(int id) const { return Find(floats_, id, 0.f); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    // Tells a stored 0 from a value that was not set, which GetFloat alone cannot.
    bool HasFloat(int id) const { return floats_.count(id) != 0; }

    void SetVector(int id, const Vector4& value) { vectors_[id] = value; }
    void SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
    Vector4 GetVector(int id) const { return Find(vectors_, id, Vector4{}); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    bool HasVector(int id) const { return vectors_.count(id) != 0; }

    // Storing an empty name still adds an entry, so IsEmpty turns false although GetTexture reads
    // the same as before.
    void SetTexture(int id, std::string texture) { textures_[id] = std::move(texture); }
    void SetTexture(std::string_view name, std::string texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    std::string GetTexture(int id) const { return Find(textures_, id, std::string()); }
    std::string GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

    bool IsEmpty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear() {
        floats_.clear();
        vectors_.clear();
        textures_.clear();
    }
    // Compares the stored entries, not the values read: a block with a float set to 0 differs from
    // one without it.
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    // Looks up with find so that reading adds no entry, which would alter IsEmpty and equality.
    // The result is a copy and stays valid after Clear.
    template <class Map, class V> static V Find(const Map& map, int id, V fallback) {
        auto it = map.find(id);
        return it == map.end() ? fallback : it->second;
    }
    std::map<int, float> floats_;
    std::map<int, Vector4> vectors_;
    std::map<int, std::string> textures_;
};

} // namespace host
