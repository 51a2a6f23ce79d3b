/*
 * Adds the script lines that open a title, leave it and expect one to be open. Each drives the
 * app's own screens and loader, then steps frames until the result shows or a frame limit is
 * reached. A title counts as opened once the book script's entry count has grown, not when the
 * loader merely says so. Closes are noticed by comparing the details screen's close counter with
 * the last one seen, which happens before each of these lines runs, so a close is printed ahead of
 * the next line's result.
 */
#include "TitleScript.hpp"

#include <ostream>

#include "BookScript.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"
#include "app/screens/DetailsScreen.hpp"
#include "app/screens/IntroScreen.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "text/Text.hpp"
#include "web/WebRequest.hpp"

namespace {

using Orlind::App::BookLoader;
using Orlind::App::Session;
using Reason = BookLoader::BookExitReason;

// How long a line waits for a title to open or close, in frames: loopback downloads arrive between frames.
constexpr int kMaxFrames = 20000;

} // namespace

// The subscription lasts as long as this object and also catches titles that the app starts by
// itself. What it notes at that moment is what ExpectTitle later compares and prints.
TitleScript::TitleScript(ScriptRunner& runner, host::Runtime& runtime, std::ostream& out, BookScript& book)
    : runner_(runner), runtime_(runtime), out_(out), book_(book) {
    started_ = BookLoader::OnStartedBookRuntime.Subscribe([this] {
        entriesAtStart_ = book_.Entries();
        // The runtime starts once the saved reading state was read: a title that has one resumes from it.
        const auto& title = BookLoader::CurrentTitle();
        resumedAtStart_ = title && BookLoader::HasSavedStateForTitle(*title);
    });
}

// The handler holds `this`, so it has to go before the object does; a later start would otherwise
// call into a destroyed object.
TitleScript::~TitleScript() {
    BookLoader::OnStartedBookRuntime.Unsubscribe(started_);
}

// The returned function holds `this` and must not be called after this object is gone.
ScriptRunner::Commands TitleScript::Commands() {
    return [this](const std::vector<std::string>& words, int line) { return Run(words, line); };
}

// The answer is a reason to refuse: text when no title is open, nothing when one is. A close not
// yet reported is printed first.
std::optional<std::string> TitleScript::Closed() {
    ReportClose();
    if (!BookLoader::IsTitleOpen())
        return "no title is open (open \"TITLE_ID\" opens one).";
    return std::nullopt;
}

// Tests before each frame, so a condition that already holds costs no frame, and once more after
// the last one. False means that the limit ran out.
bool TitleScript::Pump(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFrames; ++i) {
        if (done())
            return true;
        host::WebRequest::WaitForActivity(10);
        runtime_.Step();
    }
    return done();
}

// Reports a close only for the lines handled here; other words return nothing and leave the output
// untouched. `words` must not be empty, which the runner ensures by skipping such lines.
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

namespace {

// Null until the interface has a details screen, so callers check the result or wait for it.
Orlind::App::Screens::DetailsScreen* Details() {
    return Orlind::App::Screens::DetailsScreen::Instance();
}

// The details screen shows `title` and the curtain is up.
bool DetailsShown(const BookLoader::TitlePtr& title) {
    // A curtain that does not exist counts as up. One still fading, with any alpha other than 0,
    // does not.
    auto* details = Details();
    const auto* curtain = Orlind::App::Screens::Transition::Find();
    return details && Orlind::App::Screens::ScreenBase::ActiveScreen() == details &&
           details->GetObject().ActiveInHierarchy() && details->Metadata() == title &&
           (!curtain || curtain->Alpha() == 0.0f);
}

} // namespace

// Follows the reader's path: load the catalogue, find the title, wait for the library, show the
// details, press the main button. Opened then waits for the first page. A failure at any step ends
// the line with status 1.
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
    // Asked before the long waits, so that a title already open fails the line at once.
    if (BookLoader::IsTitleOpen())
        return runner_.Fail(line, "a title is open already (" + BookLoader::CurrentTitle()->Id + ").");
    // The interface may still be loading, and the intro showing: the reader taps a cover once the library
    // is there (the intro's title, when it follows, is open then), and not while the curtain still hides a
    // screen change, such as the one to the library after a title closed.
    if (!Pump([] { return Details() != nullptr; }))
        return runner_.Fail(line, "the interface has no details screen.");
    if (!Pump([] {
            auto* active = Orlind::App::Screens::ScreenBase::ActiveScreen();
            const auto* curtain = Orlind::App::Screens::Transition::Find();
            // No active screen yet, or the intro still showing: keep stepping.
            if (!active || active == Orlind::App::Screens::IntroScreen::Instance())
                return false;
            // Ends the wait without looking at the curtain; the check after it turns the open
            // title into an error.
            if (BookLoader::IsTitleOpen())
                return true;
            return active != Orlind::App::BookLoaderDummyScreen::Instance() && (!curtain || curtain->Alpha() == 0.0f);
        }))
        return runner_.Fail(line, "the intro did not end, or the screen it went on to did not show.");
    // The frames just pumped may have let the intro open its own title, so the earlier answer no
    // longer holds.
    if (BookLoader::IsTitleOpen())
        return runner_.Fail(line, "a title is open already (" + BookLoader::CurrentTitle()->Id + ").");
    auto* details = Details();
    // The reader taps the title's cover: its details.
    if (!DetailsShown(title)) {
        // Selected before the screen is entered, because the wait below needs the details of this
        // very title. When they are already shown, both steps are skipped.
        Session::SetSelectedTitle(title);
        details->GoTo();
        if (!Pump([&] { return DetailsShown(title); }))
            return runner_.Fail(line, "the details screen of " + title->Id + " did not open.");
    }
    // Counted before the first press, so that a page entered during the press itself is still seen
    // as new.
    const int before = book_.Entries();
    auto handler = Orlind::App::Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
    // The main button (continue for a saved reading); a download it starts is waited for and the button
    // pressed again, as the reader would once it reads "play".
    bool resumed = false;
    // Typically the first press starts the download and the second plays the title. Three is the
    // limit; after that Opened decides whether a page came.
    for (int press = 0; press < 3 && !BookLoader::IsTitleOpen(); ++press) {
        if (details->ShowContinueButton()) {
            resumed = true;
            details->ContinueSelectedBook();
            break;
        }
        details->DownloadOrReadSelectedBook();
        // A play that is still running is left to Opened. Pressing again would ask for a second
        // one.
        if (BookLoader::IsTitleOpen() || (details->Playing().IsValid() && !details->Playing().IsDone()))
            break;
        if (!Pump([&] { return !handler->DownloadIsInProgress(); }))
            return runner_.Fail(line, "the download of " + title->Id + " did not end.");
        // The download has ended but left no bundle in the cache, so another press would have
        // nothing to play.
        if (!handler->ExistsInCache())
            return runner_.Fail(line, "the title " + title->Id + " could not be opened: The asset bundle of " +
                                          title->Id + " could not be loaded.");
    }
    // Marks the title as opened by this script, which decides how Exit waits for its close. Opened
    // clears the mark when the start fails.
    opened_ = true;
    return Opened(title->Id, resumed, line, before);
}

// Waits for an entry count above `before` or for a sign of failure, and serves both a first
// opening and a restart.
int TitleScript::Opened(const std::string& id, bool resumed, int line, int before) {
    auto* details = Details();
    const int closes = details ? details->Closes() : 0;
    // A play that finished while the close counter stood still ended without the title having been
    // open and closed. A missing details screen or an error text counts as failure too.
    auto failed = [&] {
        return !details || (details->Playing().IsDone() && details->Closes() == closes) ||
               !details->LastPlayError().empty();
    };
    if (!Pump([&] { return book_.Entries() > before || failed(); }))
        return runner_.Fail(line, "the title " + id + " opened no page.");
    // The entry count decides, not the failure test: if a page and an error arrive together, the
    // title counts as opened.
    if (book_.Entries() <= before) {
        opened_ = false;
        const std::string error = details ? details->LastPlayError() : std::string("no details screen");
        return runner_.Fail(line, "the title " + id + " could not be opened: " + error);
    }
    out_ << "Opened title: " << id << (resumed ? ", resumed" : "") << ", shown in "
         << host::EnumToString(host::Device::CurrentScreenOrientation()) << "\n";
    return 0;
}

// Maps the word to the loader's exit reason, starts the exit and waits for it to finish. `restart`
// goes on to wait for the same title's next page.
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
    // Copied now because the loader's current title may be gone once the exit has run, and a
    // restart still needs the id.
    const std::string id = BookLoader::CurrentTitle() ? BookLoader::CurrentTitle()->Id : std::string();
    auto exit = BookLoader::ExitCurrentTitle(reason);
    auto* details = Details();
    if (!opened_ || !details) {
        // A title the app opened itself: whoever opened it routes on from its close.
        if (!Pump([&] { return exit.IsDone() && !BookLoader::IsTitleOpen(); }))
            return runner_.Fail(line, "the title did not close.");
        if (exit.IsFaulted())
            return runner_.Fail(line, "closing the title failed: " + exit.ErrorMessage());
        out_ << "Title closed: " << host::EnumToString(reason) << "\n";
        return 0;
    }
    const int closes = details->Closes();
    const int before = book_.Entries();
    // Two events have to arrive: the exit finishing and the details screen counting the close.
    // ReportClose below depends on the second.
    if (!Pump([&] { return exit.IsDone() && details->Closes() > closes; }))
        return runner_.Fail(line, "the title did not close.");
    // Prints the close and marks it as seen, so the next script line does not print it again.
    ReportClose();
    if (exit.IsFaulted())
        return runner_.Fail(line, "closing the title failed: " + exit.ErrorMessage());
    if (reason == Reason::Restarting)
        // The details screen opens it again from its beginning.
        return Opened(id, false, line, before);
    opened_ = false;
    return 0;
}

// Waits for a title that something else opens, for instance the intro. One already open with a
// page shown passes without a frame; a different title does not fail at once but uses up the whole
// wait first.
int TitleScript::ExpectTitle(const std::string& id, int line) {
    const std::string quoted = "\"" + host::text::Excerpt(id) + "\"";
    auto shown = [&] {
        const auto& title = BookLoader::CurrentTitle();
        // The loader can name the title before a page is there, so the count must also exceed the
        // one noted at the runtime's start.
        return BookLoader::IsTitleOpen() && title && title->Id == id && book_.Entries() > entriesAtStart_;
    };
    if (!Pump(shown))
        return runner_.Fail(line, "expected the title " + quoted + " to open; " +
                                      (BookLoader::IsTitleOpen() && BookLoader::CurrentTitle()
                                           ? "the open title is " + BookLoader::CurrentTitle()->Id + "."
                                           : "no title is open."));
    out_ << "Opened title: " << id << (resumedAtStart_ ? ", resumed" : "") << ", shown in "
         << host::EnumToString(host::Device::CurrentScreenOrientation()) << "\n";
    return 0;
}

// Does nothing until the counter grows, so it can be called before any line. If it went from 1 to
// 3 since the last call, one line is printed, with the latest reason.
void TitleScript::ReportClose() {
    auto* details = Details();
    if (!details || details->Closes() <= closesSeen_)
        return;
    closesSeen_ = details->Closes();
    if (details->LastExitReason())
        out_ << "Title closed: " << host::EnumToString(*details->LastExitReason()) << "\n";
    // Keeps the mark if another title is open by now, as after a restart.
    if (!BookLoader::IsTitleOpen())
        opened_ = false;
}
