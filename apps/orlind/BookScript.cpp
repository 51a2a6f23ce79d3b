/*
 * Runs the script lines that steer and inspect an open book, for both the multipage book and the
 * legacy page manager. Run sorts a line into event, touch, motion or book commands and sends the
 * book ones to whichever manager exists. Page entries arrive separately, from Page::OnEnter or
 * from the end-of-frame watch, and are stored in enteredPage_ and enteredIndex_. The page
 * expectations compare the manager's current page with that record, so a page that is current but
 * not yet entered still fails.
 */
#include "BookScript.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <unordered_map>

#include "PlayMotion.hpp"
#include "PlayTouches.hpp"
#include "animation/Animator.hpp"
#include "animation/ParticleSystem.hpp"
#include "animation/PlayableDirector.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/drag/DraggableElement.hpp"
#include "engine/graphics/OrlindImageEffects.hpp"
#include "engine/legacy/PageManager.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "objects/HierarchyWalk.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"

namespace {

using Wendle::Engine::MultipageManager;
using Wendle::Engine::Page;

// Two decimals: enough to follow a clock, and the same on every machine.
std::string Fixed(double value) {
    if (value > -0.005 && value < 0.005)
        value = 0; // no "-0.00"
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Prints the active objects of a subtree, indented by depth, through the host's walker: a deep
// hierarchy never deepens the call stack.
void DumpObject(const host::SceneObject& object, int depth, std::ostream& out) {
    // The walk visits parents first, so a parent's depth is already stored when its child looks it
    // up; in another order at() would throw. The root takes the given depth, because its own
    // parent is not in the map. From depth 1 the root is indented by 2 spaces and its children by
    // 4.
    std::unordered_map<const host::SceneObject*, size_t> depths{{&object, static_cast<size_t>(depth)}};
    host::WalkHierarchy(
        object, host::WalkOrder::ParentFirst, [](const host::SceneObject& o) { return o.ActiveInHierarchy(); },
        [&](const host::SceneObject& o) {
            size_t d = &o == &object ? static_cast<size_t>(depth) : depths.at(o.Parent()) + 1;
            depths[&o] = d;
            out << std::string(d * 2, ' ') << o.Name();
            // A playing animator shows its state, a director its timeline, a particle system whether it plays.
            if (auto* animator = o.GetComponent<host::Animator>(); animator && animator->IsActiveAndEnabled()) {
                auto info = animator->GetCurrentAnimatorStateInfo(0);
                out << " (animator state \"" << info.name << "\", normalised time " << Fixed(info.normalizedTime)
                    << ")";
            }
            if (auto* director = o.GetComponent<host::PlayableDirector>(); director && director->IsActiveAndEnabled())
                out << " (timeline " << (director->IsPlaying() ? "playing" : "stopped") << " at "
                    << Fixed(director->Time()) << " of " << Fixed(director->Duration()) << ")";
            if (auto* particles = o.GetComponent<host::ParticleSystem>(); particles && particles->IsPlaying())
                out << " (particles playing)";
            // A 2D rigid body and a draggable picture show where their object stands; a body, whether it sleeps.
            host::Vector3 p = o.Position();
            // An object with both an active body and a draggable picture is reported as a body
            // only.
            if (auto* body = o.GetComponent<host::Rigidbody2D>(); body && body->IsActiveAndEnabled())
                out << " (body at " << Fixed(p.x) << ", " << Fixed(p.y) << (body->IsAwake() ? "" : ", asleep") << ")";
            else if (auto* drag = o.GetComponent<Wendle::Engine::DraggableElement>();
                     drag && drag->IsActiveAndEnabled())
                out << " (picture at " << Fixed(p.x) << ", " << Fixed(p.y) << ")";
            // A working image effect shows the values its renderer draws with.
            using Wendle::Engine::Graphics::OrlindImageEffects;
            if (auto* effect = o.GetComponent<OrlindImageEffects>(); effect && effect->IsActiveAndEnabled())
                if (auto* renderer = effect->render.Get()) {
                    const auto& block = renderer->PropertyBlock();
                    host::Vector4 hsbc = block.GetVector("_HSBC");
                    // With useOpacity off the opacity is printed as 1, whatever the property block
                    // holds.
                    out << " (image effect" << (effect->maskRenderMode ? " on \"" + effect->LayerName() + "\"" : "")
                        << ", opacity " << Fixed(effect->useOpacity ? block.GetFloat("_Opacity") : 1) << ", HSBC "
                        << Fixed(hsbc.x) << " " << Fixed(hsbc.y) << " " << Fixed(hsbc.z) << " " << Fixed(hsbc.w) << ")";
                }
            out << "\n";
        });
}

} // namespace

BookScript::BookScript(std::string program, host::Runtime& runtime, std::ostream& out, std::ostream& err,
                       EventExpectations& events, std::function<std::optional<std::string>()> closed)
    : program_(std::move(program)), runtime_(runtime), out_(out), err_(err), events_(events),
      closed_(std::move(closed)) {
    // Both callbacks capture `this`, which is why the class cannot be copied and why the
    // destructor must remove them. The runtime, the streams and the event source are held by
    // reference and must outlive this object.
    entered_ = Page::OnEnter.Subscribe([this] { OnPageEntered(); });
    legacyWatch_ = runtime_.AddHook(host::FramePhase::EndOfFrame, [this] { WatchLegacyPages(); });
}

BookScript::~BookScript() {
    Page::OnEnter.Unsubscribe(entered_);
    runtime_.RemoveHook(host::FramePhase::EndOfFrame, legacyWatch_);
}

Wendle::Engine::PageManager* BookScript::Legacy() {
    // The manager found last is reused while its Ref still resolves. After that the world is
    // searched again on each call until another one turns up.
    if (auto* known = legacy_.Get())
        return known;
    if (!host::World::Exists())
        return nullptr;
    auto* found = host::FindFirstObjectByType<Wendle::Engine::PageManager>();
    legacy_ = found;
    // Counting restarts with a newly found manager, so if it has already opened a page, the next
    // watch sees 1 against 0 and reports that entry.
    legacyOpenings_ = 0;
    return found;
}

void BookScript::WatchLegacyPages() {
    Wendle::Engine::PageManager* legacy = Legacy();
    // The count of openings is compared, not the page name, so opening the same page again is a
    // new entry. Several openings within one frame are reported once, with the page open at its
    // end.
    if (!legacy || legacy->Openings() == legacyOpenings_)
        return;
    legacyOpenings_ = legacy->Openings();
    const auto* page = legacy->OpenPage();
    enteredPage_ = page ? page->pageName : std::string();
    enteredIndex_ = legacy->openPageIndex;
    ++entries_;
    out_ << "Entered page: " << enteredPage_ << "\n";
}

// Handles the book lines for a legacy manager. Run has already checked the words, so whatever is
// not next, previous, goto or dump here is `expect page` and has its name in words[2].
std::optional<int> BookScript::RunLegacy(ScriptRunner& runner, Wendle::Engine::PageManager& legacy,
                                         const std::vector<std::string>& words, int number) {
    const std::string& command = words[0];
    if (command == "next")
        legacy.NextPage();
    else if (command == "previous")
        legacy.PreviousPage();
    else if (command == "goto") {
        // An exception from GoToPage becomes a failure of this script line, with its message,
        // instead of ending the run.
        try {
            legacy.GoToPage(words[1]);
        } catch (const std::exception& e) {
            return runner.Fail(number, e.what());
        }
    } else if (command == "dump") {
        for (host::Scene* scene : host::SceneManager::LoadedScenes()) {
            out_ << "scene \"" << scene->Name() << "\"";
            if (const auto* page = legacy.FindPage(scene->Name()))
                out_ << " (page " << page->index << ", " << host::EnumToString(page->sceneState) << ")";
            out_ << "\n";
        }
        const auto* open = legacy.OpenPage();
        if (!open) {
            out_ << "no current page\n";
            return 0;
        }
        out_ << "current page \"" << open->pageName << "\"\n";
        if (auto* scene = open->page.Get())
            if (host::SceneObject* content = scene->Content())
                DumpObject(*content, 1, out_);
        DumpSounds();
    } else {
        const std::string& expected = words[2];
        const auto* open = legacy.OpenPage();
        // While an opening is under way the name is left empty, so the expectation fails as if
        // there were no current page.
        std::string name = open && !legacy.IsOpening() ? open->pageName : std::string();
        // The index is compared as well as the name, so two pages that share a name are not
        // mistaken for each other.
        bool entered = !name.empty() && name == enteredPage_ && legacy.openPageIndex == enteredIndex_;
        if (entered && name == expected)
            return 0;
        err_ << program_ << ": line " << number << ": expect page \"" << expected << "\" failed: ";
        if (name.empty())
            err_ << "the book has no current page.\n";
        else if (entered)
            err_ << "the page is \"" << name << "\".\n";
        else
            err_ << "the page is \"" << name << "\", which has not been entered yet.\n";
        return 1;
    }
    return 0;
}

void BookScript::OnPageEntered() {
    auto* book = MultipageManager::Instance();
    auto* page = book ? book->CurrentPage() : nullptr;
    enteredPage_ = page ? page->name : std::string();
    // Without a book the index is -1 and the name empty; the entry is still counted and printed.
    enteredIndex_ = book ? book->currentPageIndex() : -1;
    // A page entry makes an earlier refused touch irrelevant, so a later failure must not blame
    // it.
    refusedTouch_.reset();
    ++entries_;
    out_ << "Entered page: " << enteredPage_ << "\n";
}

ScriptRunner::Commands BookScript::Commands(ScriptRunner& runner) {
    return [this, &runner](const std::vector<std::string>& words, int number) { return Run(runner, words, number); };
}

// Returns an empty optional for a line that is not a book line, otherwise the line's result.
// `words` must hold at least the command. The order of the checks matters: events need no open
// title, and touch and motion lines need no page manager.
std::optional<int> BookScript::Run(ScriptRunner& runner, const std::vector<std::string>& words, int number) {
    const std::string& command = words[0];
    const bool expectEvent = command == "expect" && words.size() == 3 && words[1] == "event";
    // tap and drag are shared lines; the other touch lines feed fingers through the touch and gesture path.
    const bool touch = command != "tap" && command != "drag" && IsTouchCommand(command);
    const bool motion = IsMotionCommand(command);
    const bool bookLine = (command == "next" && words.size() == 1) || (command == "previous" && words.size() == 1) ||
                          (command == "goto" && words.size() == 2) ||
                          (command == "expect" && words.size() == 3 && words[1] == "page") ||
                          (command == "dump" && words.size() == 1);
    if (!expectEvent && !touch && !motion && !bookLine)
        return std::nullopt;
    if (expectEvent)
        return ExpectEvent(words[2], number);
    // An `expect event` line has returned by now, so it works with no title open; the other lines
    // fail here with the reason that closed_ gives.
    if (closed_)
        if (auto reason = closed_())
            return runner.Fail(number, command + " needs an open title: " + *reason);
    if (touch) {
        // The book may refuse the fingers (its start screen, a node): a page that stays says why.
        if (Wendle::Engine::BookSession::interactionIsDisabled)
            refusedTouch_ = {number, command};
        auto ran = RunTouchCommand(words, runtime_);
        return ran ? 0 : runner.Fail(number, ran.error, 2);
    }
    if (motion) {
        auto ran = RunMotionCommand(words, runtime_);
        return ran ? 0 : runner.Fail(number, ran.error, 2);
    }
    // The multipage book has priority; a legacy manager is looked for only when there is none.
    MultipageManager* book = MultipageManager::Instance();
    if (!book)
        if (Wendle::Engine::PageManager* legacy = Legacy())
            return RunLegacy(runner, *legacy, words, number);
    // Dump copes with a missing book, so it comes before the check that rejects one.
    if (command == "dump") {
        Dump();
        return 0;
    }
    if (!book)
        return runner.Fail(number, "the title has no multipage book.");
    if (command == "next") {
        book->NextPage();
        return 0;
    }
    if (command == "previous") {
        book->PreviousPage();
        return 0;
    }
    if (command == "goto") {
        try {
            book->GoToPage(words[1]);
        } catch (const std::exception& e) {
            return runner.Fail(number, e.what());
        }
        return 0;
    }
    // Only `expect page` is left here, and the book is known to exist, which ExpectPage relies on.
    return ExpectPage(words[2], number);
}

int BookScript::ExpectEvent(const std::string& name, int number) {
    if (events_.Expect(name))
        return 0;
    // The failed Expect is followed at once by Unexpected, so the message lists the events that
    // were open to a match.
    auto events = events_.Unexpected();
    err_ << program_ << ": line " << number << ": expect event \"" << name
         << "\" failed: no analytics event of that name since the last expect event; ";
    if (events.empty())
        err_ << "there is none.\n";
    else
        err_ << "they are:\n";
    for (const auto& event : events)
        err_ << "  " << event << "\n";
    return 1;
}

// Requires a multipage book: the instance is used without a null check. An empty expected name can
// never match, because a page without a name does not count as entered.
int BookScript::ExpectPage(const std::string& expected, int number) {
    auto* book = MultipageManager::Instance();
    auto* current = book->CurrentPage();
    std::string name = current ? current->name : std::string();
    // If the book is already at index 3 while the last entry recorded was index 2, the page is
    // current but not entered, and the last message below is the one printed.
    bool entered = !name.empty() && name == enteredPage_ && book->currentPageIndex() == enteredIndex_;
    if (entered && name == expected)
        return 0;
    err_ << program_ << ": line " << number << ": expect page \"" << expected << "\" failed: ";
    // The order of the branches picks the most specific reason: no page first, then a refused
    // touch, which is mentioned only if the page shown has been entered.
    if (name.empty())
        err_ << "the book has no current page.\n";
    else if (entered && refusedTouch_)
        err_ << "the page is \"" << name << "\"; the " << refusedTouch_->second << " on line " << refusedTouch_->first
             << " came while the book took no touch (a title opened from its beginning takes none while its start "
                "screen shows, for its first 4 s).\n";
    else if (entered)
        err_ << "the page is \"" << name << "\".\n";
    else
        err_ << "the page is \"" << name << "\", which has not been entered yet.\n";
    return 1;
}

// Lists the loaded scenes first, with page details for those the book knows, then the content of
// the current page and the sounds. Without a current page it stops early, so no sounds are listed.
void BookScript::Dump() {
    MultipageManager* book = MultipageManager::Instance();
    for (host::Scene* scene : host::SceneManager::LoadedScenes()) {
        out_ << "scene \"" << scene->Name() << "\"";
        if (book)
            if (auto* page = book->FindPage(scene->Name()))
                out_ << " (page " << page->index << ", " << host::EnumToString(page->SceneLoadState) << ")";
        out_ << "\n";
    }
    auto* current = book ? book->CurrentPage() : nullptr;
    if (!current) {
        out_ << "no current page\n";
        return;
    }
    out_ << "current page \"" << current->name << "\"\n";
    // The zoom line appears only when the world holds a pinch listener.
    if (host::FindFirstObjectByType<Wendle::Engine::PinchListener>())
        out_ << DescribeZoom() << "\n";
    if (Page* page = current->PageComponent.Get())
        if (host::SceneObject* content = page->Content())
            DumpObject(*content, 1, out_);
    DumpSounds();
}

// Every sound playing now, in the order of the audio manager's players.
void BookScript::DumpSounds() {
    auto* manager = Wendle::Engine::AudioManager::Instance();
    if (!manager)
        return;
    for (auto& ref : manager->audioPlayers) {
        auto* player = ref.Get();
        // An emptied reference or a silent player is skipped; a player that is fading out but
        // still playing is listed as stopping.
        if (!player || !player->IsPlaying())
            continue;
        auto clip = player->Clip();
        // A player may have no clip; its name is then printed as empty quotes.
        out_ << "sound \"" << (clip ? clip->Name() : std::string()) << "\"";
        if (player->Label)
            out_ << ", label \"" << *player->Label << "\"";
        char volume[32];
        std::snprintf(volume, sizeof volume, "%.2f", player->audioSource->Volume());
        out_ << ", volume " << volume << (player->isNarration ? ", narration" : ", not narration")
             << (player->IsStopping() ? ", stopping" : "") << "\n";
    }
}
