#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScriptRunner.hpp"
#include "event/Event.hpp"
#include "objects/Ref.hpp"

namespace host {
class Runtime;
}
namespace Wendle::Engine {
class PageManager;
}

// Where `expect event` looks: the analytics events of the run, by name.
class EventExpectations {
public:
    virtual ~EventExpectations() = default;
    // An event of that name since the last expectation that matched: true, and later events are looked at
    // next time.
    virtual bool Expect(const std::string& name) = 0;
    // The names of the events since the last expectation that matched.
    virtual std::vector<std::string> Unexpected() const = 0;
};

// The script lines inside an open book, shared by `orlind play` and `orlind run`:
//   next, previous, goto "NAME", expect page "NAME", expect event "NAME", dump
// and the touch and motion lines of PlayTouches and PlayMotion (beside the shared tap). Prints "Entered page: NAME" on
// every page entry while it lives. An older book (a legacy page manager) reads the same: its pages are entered when
// an opening ends, which is looked for at the end of every frame.
class BookScript {
public:
    // `closed` gives the reason the book lines cannot run now (no title open), or nothing.
    BookScript(std::string program, host::Runtime& runtime, std::ostream& out, std::ostream& err,
               EventExpectations& events, std::function<std::optional<std::string>()> closed = {});
    ~BookScript();
    BookScript(const BookScript&) = delete;
    BookScript& operator=(const BookScript&) = delete;

    ScriptRunner::Commands Commands(ScriptRunner& runner);
    // The page entered last, and how many entries there were.
    const std::string& EnteredPage() const { return enteredPage_; }
    int Entries() const { return entries_; }

private:
    std::optional<int> Run(ScriptRunner& runner, const std::vector<std::string>& words, int number);
    int ExpectEvent(const std::string& name, int number);
    int ExpectPage(const std::string& name, int number);
    void Dump();
    void DumpSounds();
    void OnPageEntered();
    // The legacy page manager of the open book, or null.
    Wendle::Engine::PageManager* Legacy();
    void WatchLegacyPages();
    std::optional<int> RunLegacy(ScriptRunner& runner, Wendle::Engine::PageManager& legacy,
                                 const std::vector<std::string>& words, int number);

    std::string program_;
    host::Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    EventExpectations& events_;
    std::function<std::optional<std::string>()> closed_;
    host::EventToken entered_;
    host::EventToken legacyWatch_;
    host::Ref<Wendle::Engine::PageManager> legacy_;
    int legacyOpenings_ = 0;
    std::string enteredPage_;
    int enteredIndex_ = -1;
    int entries_ = 0;
    // The last touch line (line, command) that ran while the book took no touch, since the last page entry.
    std::optional<std::pair<int, std::string>> refusedTouch_;
};
