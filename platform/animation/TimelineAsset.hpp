#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace host {

class FieldVisitor;

// A timeline as a director plays it, read from a file (JSON): {"duration": seconds}, from 0 to 1000000.
struct TimelineAsset {
    std::string name;
    double duration = 0;

    void Fields(FieldVisitor& v);
    // Throws std::runtime_error naming the file when the text is not a valid timeline.
    static std::shared_ptr<const TimelineAsset> Parse(std::string name, std::string_view text);
};

} // namespace host
