#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AudioMixer;

// A group of a mixer, named by its path from the mixer's root ("Master/Music"). A shared pointer to a group
// keeps its mixer alive.
struct AudioMixerGroup {
    AudioMixer* mixer = nullptr;
    std::string path;
    int index = 0;
    int parent = -1; // index of the parent group; -1 for a root
    std::string Name() const;
};

// A stored state of a mixer: a volume for each group.
struct AudioMixerSnapshot {
    AudioMixer* mixer = nullptr;
    std::string name;
    std::vector<float> volumes; // by group index
    // Moves the mixer to this snapshot over `seconds` of unscaled time.
    void TransitionTo(double seconds) const;
};

// A mixer read from a mixer file, a JSON object:
//   {"groups": ["Master", "Master/Music", "Master/Narration"],
//    "snapshots": [{"name": "Normal"}, {"name": "Narration", "volumes": {"Master/Music": 0.3}}]}
// Every group's parent path must be listed before it. A snapshot's volumes are linear gains in [0, 4];
// a group it does not list keeps 1. The mixer starts in its first snapshot. Transitions blend the group
// volumes linearly on the unscaled clock, from the volumes at the moment of the call.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr size_t MaxFileBytes = 64 * 1024;
    static constexpr size_t MaxGroups = 64;
    static constexpr size_t MaxSnapshots = 32;

    // Reads a mixer file's text; `name` (the asset path) names it in errors. Throws std::runtime_error.
    static std::shared_ptr<AudioMixer> Parse(std::string name, std::string_view text);

    const std::string& Name() const { return name_; }
    std::shared_ptr<AudioMixerGroup> Group(size_t index);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view path);
    // The groups that match a path, in file order. A group matches when its path equals `subPath` or ends with
    // "/" + `subPath`: "Music" finds "Master/Music" and "Music", never "Master/Musical" or "Master/Music/Drums".
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name);

    void TransitionTo(const AudioMixerSnapshot& snapshot, double seconds);
    // The snapshot of the last transition (the first snapshot before any), and whether its blend has finished.
    const AudioMixerSnapshot* TargetSnapshot() const;
    bool InTransition() const;
    // A group's own volume now, and that volume times its ancestors' volumes.
    float GroupVolume(const AudioMixerGroup& group) const;
    float EffectiveVolume(const AudioMixerGroup& group) const;

private:
    AudioMixer() = default;
    std::vector<float> VolumesNow() const;

    std::string name_;
    std::vector<AudioMixerGroup> groups_;
    std::vector<AudioMixerSnapshot> snapshots_;
    std::vector<float> from_;
    int target_ = -1;
    double startTime_ = 0;
    double duration_ = 0;
};

} // namespace host
