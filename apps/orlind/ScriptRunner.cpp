#include "ScriptRunner.hpp"

#include "PathPattern.hpp"
#include "PlayTouches.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>

#include "input/Input.hpp"
#include "input/PointerHitTest.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"
#include "text/Text.hpp"
#include "text/Unicode.hpp"
#include "ui/RectTransform.hpp"
#include "ui/RectTransformUtility.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/InputField.hpp"
#include "web/WebRequest.hpp"

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The longest wall-clock wait for a running transfer's data in one frame of a `wait`.
constexpr int kTransferWaitMilliseconds = 2;

// Screen coordinates are pixels; anything far outside any screen is a mistake in the script.
constexpr double kMaxCoordinate = 1e6;

} // namespace

ScriptRunner::ScriptRunner(std::string program, host::Runtime& runtime, std::ostream& out, std::ostream& err)
    : program_(std::move(program)), runtime_(runtime), out_(out), err_(err), logMark_(host::Log::History().size()) {}

bool ScriptRunner::ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

bool ScriptRunner::SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

std::ostream& ScriptRunner::Err() {
    return err_;
}

std::string ScriptRunner::FrameStepRefusal(double step) {
    if (step >= MinFrameStep && step <= MaxFrameStep)
        return {};
    return "--dt needs a step from 0.0001 to 10 seconds";
}

int ScriptRunner::Fail(int line, const std::string& text, int status) {
    err_ << program_ << ": line " << line << ": " << text << "\n";
    return status;
}

int ScriptRunner::RunFile(const std::string& path, std::istream& standardInput) {
    if (path == "-")
        return Run(standardInput);
    std::ifstream file(path);
    if (!file) {
        err_ << program_ << ": cannot read the script '" << path << "'.\n";
        return 1;
    }
    return Run(file);
}

int ScriptRunner::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        out_ << "> " << EchoOf(text) << "\n";
        std::vector<std::string> words;
        if (!SplitWords(text, words))
            return Fail(number, "a quote is not closed.", 2);
        if (words.empty())
            continue;
        int status = RunLine(words, number);
        if (status == kQuit)
            return 0;
        if (status != 0)
            return status;
    }
    return 0;
}

int ScriptRunner::RunLine(const std::vector<std::string>& words, int line) {
    const std::string& command = words[0];
    if (command == "quit" && words.size() == 1)
        return kQuit;
    if (command == "wait")
        return Wait(words, line);
    // `tap cover "ID"` is the app's line (a title's cover); every other tap is the runner's.
    if (command == "tap" && !(words.size() == 3 && words[1] == "cover"))
        return Tap(words, line);
    if (command == "drag")
        return Drag(words, line);
    if (command == "scroll")
        return Scroll(words, line);
    if (command == "type")
        return Type(words, line);
    if (command == "pull") {
        auto ran = RunTouchCommand(words, runtime_);
        return ran ? 0 : Fail(line, ran.error, 2);
    }
    if (command == "expect" && words.size() == 3 && words[1] == "log")
        return ExpectLog(words[2], line);
    for (auto& commands : commands_)
        if (auto status = commands(words, line))
            return *status;
    return Fail(
        line, "'" + host::text::Excerpt(command) + "' is not a command of " + program_ + ", or its arguments are wrong",
        2);
}

int ScriptRunner::Wait(const std::vector<std::string>& words, int line) {
    const char* usage = "wait needs a time, as seconds (0.5) or frames (3f)";
    if (words.size() != 2)
        return Fail(line, usage, 2);
    std::string t = words[1];
    bool frames = !t.empty() && t.back() == 'f';
    if (frames)
        t.pop_back();
    double amount;
    if (!ParseNumber(t, amount) || amount < 0 || amount > 1e6 || (frames && amount != std::floor(amount)))
        return Fail(line, std::string(usage) + ", not '" + host::text::Excerpt(words[1]) + "'", 2);
    // Frames follow back to back on the virtual clock; a frame with a transfer running first gives the
    // loopback servers a moment of wall time, so that downloads progress with the frames and not with the
    // speed of the machine.
    const double count = frames ? amount : std::ceil(amount / runtime_.Options().frameDelta - 1e-9);
    for (double i = 0; i < count && !runtime_.QuitRequested(); ++i) {
        host::WebRequest::WaitForActivity(kTransferWaitMilliseconds);
        runtime_.Step();
    }
    return 0;
}

// A tap is a press and a release a frame later at one screen point; the interface's event system takes it
// first, so it reaches the topmost interface object under the point.
int ScriptRunner::Tap(const std::vector<std::string>& words, int line) {
    host::Vector2 point{};
    if (words.size() == 3) {
        double x, y;
        if (!ParseNumber(words[1], x) || !ParseNumber(words[2], y) || std::abs(x) > kMaxCoordinate ||
            std::abs(y) > kMaxCoordinate)
            return Fail(line, "tap needs a screen point in pixels (tap X Y) or an object's path (tap \"PATH\")", 2);
        point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (words.size() == 2) {
        host::SceneObject* object = FindObjectByPattern(words[1]);
        if (!object)
            return Fail(line, "tap \"" + host::text::Excerpt(words[1]) + "\" failed: no active object has that path.");
        if (auto* rect = object->GetComponent<host::RectTransform>()) {
            auto corners = rect->GetWorldCorners();
            host::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                                 (corners[0].z + corners[2].z) / 2};
            auto* raycaster = object->GetComponentInParent<host::GraphicRaycaster>();
            point =
                host::RectTransformUtility::WorldToScreenPoint(raycaster ? raycaster->EventCamera() : nullptr, centre);
        } else if (auto shown = host::PointerHitTest::ScreenPointOf(*object)) {
            // Artwork: the centre of its collider (else its position) through the camera that shows it.
            point = *shown;
        } else {
            return Fail(line, "tap \"" + host::text::Excerpt(words[1]) +
                                  "\" failed: the object is neither on a canvas nor shown by a camera.");
        }
    } else {
        return Fail(line, "tap needs a screen point in pixels (tap X Y) or an object's path (tap \"PATH\")", 2);
    }
    TapAt(point.x, point.y);
    return 0;
}

void ScriptRunner::TapAt(float x, float y) {
    host::Input::FingerDown(0, {x, y});
    runtime_.Step();
    host::Input::FingerUp(0, {x, y});
    runtime_.Step();
}

// A drag is one finger pressed at the first point, moved in even steps to the second over T seconds (one step
// a frame) and lifted there; like a tap it reaches the interface through its event system first.
int ScriptRunner::Drag(const std::vector<std::string>& words, int line) {
    if (words.size() != 6)
        return Fail(line, "drag needs X1 Y1 X2 Y2 T", 2);
    double n[5];
    for (int i = 0; i < 5; ++i)
        if (!ParseNumber(words[i + 1], n[i]) || std::abs(n[i]) > kMaxCoordinate)
            return Fail(line, "'" + host::text::Excerpt(words[i + 1]) + "' is not a number of pixels or seconds", 2);
    if (n[4] < 0 || n[4] > 60)
        return Fail(line, "the time must be from 0 to 60 seconds", 2);
    int frames = std::max(1, static_cast<int>(std::lround(n[4] / runtime_.Options().frameDelta)));
    auto at = [](double x, double y) { return host::Vector2{static_cast<float>(x), static_cast<float>(y)}; };
    host::Input::FingerDown(0, at(n[0], n[1]));
    runtime_.Step();
    for (int i = 1; i <= frames; ++i) {
        double f = static_cast<double>(i) / frames;
        host::Input::FingerMove(0, at(n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f));
        runtime_.Step();
    }
    host::Input::FingerUp(0, at(n[2], n[3]));
    runtime_.Step();
    return 0;
}

// Turns the mouse wheel by DY steps (positive: away from the reader, towards what lies above) where the mouse
// is, which is where the last touch was; then one frame.
int ScriptRunner::Scroll(const std::vector<std::string>& words, int line) {
    const char* usage = "scroll needs the wheel's turn in steps, from -1000 to 1000 (scroll DY)";
    double dy;
    if (words.size() != 2 || !ParseNumber(words[1], dy) || std::abs(dy) > 1000)
        return Fail(line, usage, 2);
    host::Input::ScrollWheel({0, static_cast<float>(dy)});
    runtime_.Step();
    return 0;
}

// Types the text into the selected input field as a keyboard does: one character a frame, each a change of
// the field's text.
bool ScriptRunner::IsPasswordField(const host::InputField* field) {
    return field && field->contentType == host::InputField::ContentType::Password;
}

// A line as it is echoed: a `type` line for the selected password field shows a mask in place of its text.
std::string ScriptRunner::EchoOf(const std::string& text) {
    if (text.rfind("type", 0) != 0 || text.size() < 5 || !std::isspace(static_cast<unsigned char>(text[4])))
        return text;
    return IsPasswordField(host::InputField::Selected()) ? std::string("type \"") + HiddenText + "\"" : text;
}

int ScriptRunner::Type(const std::vector<std::string>& words, int line) {
    if (words.size() != 2)
        return Fail(line, "type needs the text in quotes (type \"TEXT\")", 2);
    host::InputField* field = host::InputField::Selected();
    if (!field || !field->IsActiveAndEnabled() || !field->IsFocused())
        return Fail(line, "type \"" + host::text::Excerpt(words[1]) +
                              "\" failed: no input field is selected and focused; tap one first.");
    // What goes into a password field is never printed.
    const std::string shown = IsPasswordField(field) ? HiddenText : host::text::Excerpt(words[1]);
    for (const auto& character : host::unicode::Characters(words[1])) {
        field = host::InputField::Selected();
        if (!field || !field->IsActiveAndEnabled() || !field->IsFocused())
            return Fail(line, "type \"" + shown + "\" failed: the input field lost the focus.");
        field->TypeCharacter(character);
        runtime_.Step();
    }
    return 0;
}

int ScriptRunner::ExpectLog(const std::string& text, int line) {
    const auto& history = host::Log::History();
    for (size_t i = logMark_; i < history.size(); ++i)
        if (history[i].text.find(text) != std::string::npos) {
            logMark_ = i + 1;
            return 0;
        }
    err_ << program_ << ": line " << line << ": expect log \"" << text
         << "\" failed: no log line since the last expect log contains it; ";
    if (logMark_ >= history.size())
        err_ << "there is none.\n";
    else
        err_ << "they are:\n";
    for (size_t i = logMark_; i < history.size(); ++i)
        err_ << "  [" << host::Log::LevelName(history[i].level) << "] " << history[i].text << "\n";
    return 1;
}
