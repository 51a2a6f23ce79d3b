#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// A title's metadata record, as a title bundle carries it (JSON, serialised field names).
struct BookMetadata {
    // The major.minor engine version that a title or a node needs.
    struct EngineVersion {
        int32_t major = 0;
        int32_t minor = 0;

        constexpr EngineVersion() = default;
        constexpr EngineVersion(int32_t major_, int32_t minor_) : major{major_}, minor{minor_} {}
        // "1.33.20" gives 1.33; fewer than two parts gives 0.0; a part that is not a number gives 0.
        explicit EngineVersion(std::string_view text);

        int CompareTo(const EngineVersion& o) const;
        bool Equals(const EngineVersion& o) const { return major == o.major && minor == o.minor; }
        static EngineVersion Max(const EngineVersion& a, const EngineVersion& b) { return a >= b ? a : b; }
        std::string ToString() const;
        int32_t Hash() const;

        bool operator==(const EngineVersion& o) const { return Equals(o); }
        bool operator<(const EngineVersion& o) const { return CompareTo(o) < 0; }
        bool operator<=(const EngineVersion& o) const { return CompareTo(o) <= 0; }
        bool operator>(const EngineVersion& o) const { return CompareTo(o) > 0; }
        bool operator>=(const EngineVersion& o) const { return CompareTo(o) >= 0; }

        void Fields(host::FieldVisitor& v) {
            v.Field("major", major);
            v.Field("minor", minor);
        }
    };

    struct Translation {
        std::string language;
        std::vector<std::string> publishers;
        std::string title;
        std::string description;
        std::vector<std::string> screenshots;
        std::string innerCover;
        int64_t assetBundlesTotalSizeMB = 0;
        std::vector<std::string> assetBundles;
        std::string innerCoverAssetBundle;
        bool hasNarration = false;
        void Fields(host::FieldVisitor& v);
        bool operator==(const Translation&) const = default;
    };

    struct Support {
        std::string android;
        std::string ios;
        void Fields(host::FieldVisitor& v) {
            v.Field("android", android);
            v.Field("ios", ios);
        }
    };

    enum class DesiredOrientation { Portrait = 0, Landscape = 1, Auto = 2 };

    std::string version = "0";
    std::string stage = "dev";
    std::string id;
    std::string titleType = "naked";
    bool isSilent = false;
    bool isPreview = false;
    std::vector<std::string> authors;
    std::optional<Support> support;
    std::vector<std::string> require;
    std::vector<std::string> tags;
    std::vector<std::string> systemTags;
    EngineVersion minimumEngineVersion;
    std::string seriesId;
    int32_t seriesVolumeNumber = 0;
    std::vector<Translation> translations;
    std::vector<std::string> hashtagIds;
    DesiredOrientation desiredOrientation = DesiredOrientation::Auto;

    void Fields(host::FieldVisitor& v);

    // Reads the record from JSON; throws std::runtime_error when the text is not a JSON object.
    // A field of the wrong type is logged and keeps its default.
    static BookMetadata FromJson(const std::string& text, const std::string& source = "book metadata");
    std::string ToJson() const;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::BookMetadata::DesiredOrientation,
                {Wendle::Engine::BookMetadata::DesiredOrientation::Portrait, "Portrait"},
                {Wendle::Engine::BookMetadata::DesiredOrientation::Landscape, "Landscape"},
                {Wendle::Engine::BookMetadata::DesiredOrientation::Auto, "Auto"});
