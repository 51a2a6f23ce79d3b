#include "TitleScript.hpp"

#include <ostream>

#include "BookScript.hpp"
#include "app/services/session/Session.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "text/Text.hpp"
#include "web/WebRequest.hpp"

namespace {

using Orlind::App::BookLoader;
using Orlind::App::Session;
using Orlind::App::TitleOpening;
using Reason = BookLoader::BookExitReason;

// How long a line waits for a title to open or close, in frames: loopback downloads arrive between frames.
constexpr int kMaxFrames = 20000;

} // namespace

TitleScript::TitleScript(ScriptRunner& runner, host::Runtime& runtime, std::ostream& out, BookScript& book)
    : runner_(runner), runtime_(runtime), out_(out), book_(book) {
    started_ = BookLoader::OnStartedBookRuntime.Subscribe([this] { entriesAtStart_ = book_.Entries(); });
}

TitleScript::~TitleScript() {
    BookLoader::OnStartedBookRuntime.Unsubscribe(started_);
}

ScriptRunner::Commands TitleScript::Commands() {
    return [this](const std::vector<std::string>& words, int line) { return Run(words, line); };
}

std::optional<std::string> TitleScript::Closed() {
    ReportClose();
    if (!BookLoader::IsTitleOpen())
        return "no title is open (open \"TITLE_ID\" opens one).";
    return std::nullopt;
}

bool TitleScript::Pump(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFrames; ++i) {
        if (done())
            return true;
        host::WebRequest::WaitForActivity(10);
        runtime_.Step();
    }
    return done();
}

std::optional<int> TitleScript::Run(const std::vector<std::string>& words, int line) {
    const std::string& command = words[0];
    if (command == "open" && words.size() == 2) {
        ReportClose();
        return Open(words[1], line);
    }
    if (command == "exit" && words.size() == 2) {
        ReportClose();
        return Exit(words[1], line);
    }
    if (command == "expect" && words.size() == 3 && words[1] == "title") {
        ReportClose();
        return ExpectTitle(words[2], line);
    }
    return std::nullopt;
}

int TitleScript::Open(const std::string& id, int line) {
    // The catalogue first: the details screen only ever shows a loaded one.
    auto load = Session::LoadFirebaseData();
    if (!Pump([&] { return load.IsDone(); }))
        return runner_.Fail(line, "the catalogue did not load.");
    runtime_.Step(); // the start-up's steps after the load (the analytics sink) run
    auto title = Session::GetById(Session::TitleMetaData(), id);
    const std::string quoted = "\"" + host::text::Excerpt(id) + "\"";
    if (!title)
        return runner_.Fail(line, "the catalogue has no title " + quoted + ".");
    if (!title->RuntimeContentMetaData || !title->IsVersionValid())
        return runner_.Fail(line, "the title " + quoted + " cannot be played on this device.");
    if (BookLoader::IsTitleOpen())
        return runner_.Fail(line, "a title is open already (" + BookLoader::CurrentTitle()->Id + ").");
    const int before = book_.Entries();
    opening_ = TitleOpening::Open(title);
    return Opened(line, before);
}

int TitleScript::Opened(int line, int before) {
    const auto& title = opening_->Title();
    auto& play = opening_->Playing();
    if (!Pump([&] { return book_.Entries() > before || play.IsDone(); }))
        return runner_.Fail(line, "the title " + title->Id + " opened no page.");
    if (play.IsFaulted()) {
        std::string error = play.ErrorMessage();
        opening_.reset();
        return runner_.Fail(line, "the title " + title->Id + " could not be opened: " + error);
    }
    out_ << "Opened title: " << title->Id << (opening_->Resumed() ? ", resumed" : "") << ", shown in "
         << host::EnumToString(host::Device::CurrentScreenOrientation()) << "\n";
    return 0;
}

int TitleScript::Exit(const std::string& how, int line) {
    Reason reason;
    if (how == "back")
        reason = Reason::OverlayBackClicked;
    else if (how == "library")
        reason = Reason::OverlayCollectionClicked;
    else if (how == "restart")
        reason = Reason::Restarting;
    else
        return runner_.Fail(line, "exit needs back, library or restart, not '" + host::text::Excerpt(how) + "'", 2);
    if (!BookLoader::IsTitleOpen())
        return runner_.Fail(line, "exit needs an open title: no title is open.");
    auto exit = BookLoader::ExitCurrentTitle(reason);
    if (!opening_) {
        // A title the app opened itself: whoever opened it routes on from its close.
        if (!Pump([&] { return exit.IsDone() && !BookLoader::IsTitleOpen(); }))
            return runner_.Fail(line, "the title did not close.");
        if (exit.IsFaulted())
            return runner_.Fail(line, "closing the title failed: " + exit.ErrorMessage());
        out_ << "Title closed: " << host::EnumToString(reason) << "\n";
        return 0;
    }
    auto& play = opening_->Playing();
    if (!Pump([&] { return play.IsDone() && exit.IsDone(); }))
        return runner_.Fail(line, "the title did not close.");
    if (auto again = ReportClose()) {
        // After a restart the title opens again from its beginning.
        const int before = book_.Entries();
        opening_ = std::move(again);
        opening_->Replay();
        return Opened(line, before);
    }
    return exit.IsFaulted() ? runner_.Fail(line, "closing the title failed: " + exit.ErrorMessage()) : 0;
}

int TitleScript::ExpectTitle(const std::string& id, int line) {
    const std::string quoted = "\"" + host::text::Excerpt(id) + "\"";
    auto shown = [&] {
        const auto& title = BookLoader::CurrentTitle();
        return BookLoader::IsTitleOpen() && title && title->Id == id && book_.Entries() > entriesAtStart_;
    };
    if (!Pump(shown))
        return runner_.Fail(line, "expected the title " + quoted + " to open; " +
                                      (BookLoader::IsTitleOpen() && BookLoader::CurrentTitle()
                                           ? "the open title is " + BookLoader::CurrentTitle()->Id + "."
                                           : "no title is open."));
    out_ << "Opened title: " << id << ", shown in " << host::EnumToString(host::Device::CurrentScreenOrientation())
         << "\n";
    return 0;
}

std::optional<TitleOpening> TitleScript::ReportClose() {
    if (!opening_ || !opening_->Playing().IsDone())
        return std::nullopt;
    auto opening = std::move(opening_);
    opening_.reset();
    auto& play = opening->Playing();
    if (play.IsFaulted()) {
        out_ << "Title failed: " << play.ErrorMessage() << "\n";
        return std::nullopt;
    }
    const Reason reason = play.Result();
    out_ << "Title closed: " << host::EnumToString(reason) << "\n";
    if (opening->Closed(reason))
        return opening;
    return std::nullopt;
}
