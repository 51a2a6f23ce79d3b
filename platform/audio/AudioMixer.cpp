/*
 * Reads mixer files and works out how loud each group is at the current unscaled time. Parse
 * either returns a complete mixer or throws, and after it the lists of groups and snapshots never
 * change, so indices into them and pointers to their elements stay valid. A transition stores only
 * the starting volumes, the target index, the start time and the duration. Nothing is stepped each
 * frame: VolumesNow computes the blend when asked, and GroupVolume, EffectiveVolume and the next
 * TransitionTo all go through it.
 */
#include "audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "registry/JsonNumbers.hpp"
#include "time/Clock.hpp"
#include "json/JsonLimits.hpp"
#include "json/JsonReader.hpp"

namespace host {

// "Master/Music" gives "Music"; a root path, which has no slash, is returned whole.
std::string AudioMixerGroup::Name() const {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A snapshot that belongs to no mixer, such as one built by hand, ignores the call.
void AudioMixerSnapshot::TransitionTo(double seconds) const {
    if (mixer)
        mixer->TransitionTo(*this, seconds);
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string name, std::string_view text) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error("The mixer file '" + name + "' could not be read: " + why + ".");
    };
    // The size is tested first, so that an oversized text is never parsed.
    if (text.size() > MaxFileBytes)
        throw fail("it is larger than " + std::to_string(MaxFileBytes) + " bytes");
    auto read = TryReadJson(text, json_limits::AudioMixer, name);
    if (!read)
        throw fail("it is not a JSON object (" + read.detail + ")");
    Json doc = std::move(*read.value);
    if (!doc.is_object())
        throw fail("it is not a JSON object");

    // The mixer must be owned by a shared pointer before the loops below run, because FindGroup
    // and FindSnapshot call shared_from_this. The constructor is private, so make_shared cannot be
    // used here.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->name_ = name;
    auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty())
        throw fail("\"groups\" must be a list of group paths");
    if (groups->size() > MaxGroups)
        throw fail("it has more than " + std::to_string(MaxGroups) + " groups");
    for (auto& g : *groups) {
        if (!g.is_string() || g.get<std::string>().empty())
            throw fail("a group path is not a text");
        std::string path = g.get<std::string>();
        if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
            throw fail("the group path '" + path + "' is malformed");
        if (mixer->FindGroup(path))
            throw fail("the group '" + path + "' is listed twice");
        AudioMixerGroup group;
        group.path = path;
        // The position the group takes when it is pushed below; the volume lists of the snapshots
        // are indexed by it.
        group.index = static_cast<int>(mixer->groups_.size());
        size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            // The returned pointer points into groups_, so it is used before the push_back below,
            // which may move the elements. A parent found here has the lower index: with "Master"
            // at 0, "Master/Music" at 1 gets parent 0.
            auto parent = mixer->FindGroup(std::string_view(path).substr(0, slash));
            if (!parent)
                throw fail("the parent of the group '" + path + "' is not listed before it");
            group.parent = parent->index;
        }
        mixer->groups_.push_back(std::move(group));
    }

    auto snapshots = doc.find("snapshots");
    if (snapshots != doc.end()) {
        if (!snapshots->is_array())
            throw fail("\"snapshots\" must be a list");
        if (snapshots->size() > MaxSnapshots)
            throw fail("it has more than " + std::to_string(MaxSnapshots) + " snapshots");
        for (auto& s : *snapshots) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                throw fail("a snapshot has no name");
            AudioMixerSnapshot snapshot;
            snapshot.name = s["name"].get<std::string>();
            if (mixer->FindSnapshot(snapshot.name))
                throw fail("the snapshot '" + snapshot.name + "' is listed twice");
            // Sized by the groups, which is why they are read first. Groups the snapshot does not
            // mention keep this 1.
            snapshot.volumes.assign(mixer->groups_.size(), 1.0f);
            if (auto v = s.find("volumes"); v != s.end()) {
                if (!v->is_object())
                    throw fail("the volumes of the snapshot '" + snapshot.name + "' are not an object");
                for (auto& [path, value] : v->items()) {
                    auto group = mixer->FindGroup(path);
                    if (!group)
                        throw fail("the snapshot '" + snapshot.name + "' names the unknown group '" + path + "'");
                    double d = 0;
                    // The range is tested on the double, before it is narrowed to float. The test
                    // for a finite value is needed because NaN would pass both comparisons.
                    if (!DoubleFromJson(value, d) || !std::isfinite(d) || d < 0 || d > 4)
                        throw fail("the volume of '" + path + "' in the snapshot '" + snapshot.name +
                                   "' is not a number from 0 to 4");
                    snapshot.volumes[static_cast<size_t>(group->index)] = static_cast<float>(d);
                }
            }
            mixer->snapshots_.push_back(std::move(snapshot));
        }
    }
    // The back pointers are set once both lists are complete. They are plain pointers, so groups
    // and snapshots do not keep the mixer alive in a circle.
    for (auto& g : mixer->groups_)
        g.mixer = mixer.get();
    for (auto& s : mixer->snapshots_)
        s.mixer = mixer.get();
    // -1 stands for a mixer without snapshots, in which every group plays at volume 1.
    mixer->target_ = mixer->snapshots_.empty() ? -1 : 0;
    // The duration is still 0 here, so this takes the first snapshot's volumes in full.
    mixer->from_ = mixer->VolumesNow();
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(size_t index) {
    if (index >= groups_.size())
        return nullptr;
    // The result points at the group but shares ownership of the whole mixer, so the element
    // cannot vanish while a caller holds it.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), &groups_[index]);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view path) {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].path == path)
            return Group(i);
    return nullptr;
}

// An empty path matches nothing. For "Music" against "Master/Music", the character tested is at 12
// - 5 - 1 = 6, which is the slash; in "Master/BookMusic" it would be "k", so that path is passed
// over.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    if (subPath.empty())
        return out;
    for (size_t i = 0; i < groups_.size(); ++i) {
        std::string_view p = groups_[i].path;
        if (p == subPath ||
            (p.size() > subPath.size() && p.ends_with(subPath) && p[p.size() - subPath.size() - 1] == '/'))
            out.push_back(Group(i));
    }
    return out;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) {
    for (auto& s : snapshots_)
        if (s.name == name)
            return std::shared_ptr<AudioMixerSnapshot>(shared_from_this(), &s);
    return nullptr;
}

// The volumes by group index at this moment. In a two-second blend from 1 to 0.3, half a second
// in, t is 0.25 and the volume is 1 + 0.25 * (0.3 - 1) = 0.825.
std::vector<float> AudioMixer::VolumesNow() const {
    if (target_ < 0)
        return std::vector<float>(groups_.size(), 1.0f);
    const auto& to = snapshots_[static_cast<size_t>(target_)].volumes;
    // A duration of 0 counts as finished, which also avoids dividing by zero. The clamp holds the
    // start volumes if the clock reads earlier than the start time.
    double t = duration_ > 0 ? std::clamp((Clock::UnscaledTime() - startTime_) / duration_, 0.0, 1.0) : 1.0;
    // Lists of different lengths cannot be blended index by index, so the target is taken at once.
    if (t >= 1.0 || from_.size() != to.size())
        return to;
    std::vector<float> now(to.size());
    for (size_t i = 0; i < to.size(); ++i)
        now[i] = static_cast<float>(from_[i] + t * (to[i] - from_[i]));
    return now;
}

// The snapshot must be the element held in snapshots_, as FindSnapshot hands it out, because its
// index is computed from its address. One that belongs to another mixer is ignored.
void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, double seconds) {
    if (snapshot.mixer != this)
        return;
    // Read before the target and the times change. A transition that interrupts another thus goes
    // on from the volumes reached so far, without a jump.
    from_ = VolumesNow();
    target_ = static_cast<int>(&snapshot - snapshots_.data());
    startTime_ = Clock::UnscaledTime();
    // A zero, negative or non-finite duration switches to the snapshot at once.
    duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Null when the mixer has no snapshots; otherwise a pointer into the mixer, which lives no longer
// than it does.
const AudioMixerSnapshot* AudioMixer::TargetSnapshot() const {
    return target_ < 0 ? nullptr : &snapshots_[static_cast<size_t>(target_)];
}

bool AudioMixer::InTransition() const {
    return target_ >= 0 && duration_ > 0 && Clock::UnscaledTime() - startTime_ < duration_;
}

float AudioMixer::GroupVolume(const AudioMixerGroup& group) const {
    // The index of another mixer's group means nothing here, so such a group counts as unchanged.
    if (group.mixer != this)
        return 1.0f;
    if (target_ < 0)
        return 1.0f;
    return VolumesNow()[static_cast<size_t>(group.index)];
}

// With "Master" at 0.5 and "Master/Music" at 0.3, the music group gives 0.3 * 0.5 = 0.15. The
// volumes are taken once, so that all levels of the walk belong to the same moment.
float AudioMixer::EffectiveVolume(const AudioMixerGroup& group) const {
    if (group.mixer != this)
        return 1.0f;
    std::vector<float> now = VolumesNow();
    float v = 1.0f;
    // Parents are listed before their children, so the walk up always ends.
    for (int i = group.index; i >= 0; i = groups_[static_cast<size_t>(i)].parent)
        v *= now[static_cast<size_t>(i)];
    return v;
}

} // namespace host
