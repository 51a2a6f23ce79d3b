// The small components of the title road: the shader fixer re-binds text materials of page scenes loaded
// during the book runtime, the start-screen handler hides the intro, the canvas takes the app camera; each
// static-event subscriber leaves its events when destroyed.
#include <gtest/gtest.h>

#include "app/flows/titleloading/BookLoader.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "app/ui/camera/AssignCamera.hpp"
#include "app/ui/shaders/ShaderReferenceFixer.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "platform/HostTestComponents.hpp"
#include "render/TextMesh.hpp"
#include "ui/Canvas.hpp"

namespace {

using Orlind::App::BookLoader;
using Orlind::App::ShaderReferenceFixer;
using Wendle::Engine::BookSession;

// Builds small scenes from JSON, raises the static events of BookLoader and BookSession by hand,
// and observes what the components do to materials, objects and cameras. No title is opened, so
// the order of events lies wholly with the test: a component's scene is loaded first, then the
// event is raised. Because those events outlive scenes, the fixer and handler tests also unload
// the component's scene, step the runtime and check that nobody is subscribed any more. Shaders
// are compared by pointer, since a bundle's copy has the same name as the app's.
class LoaderComponentsTest : public hosttest::HostTest {
protected:
    host::LogCapture log;
};

// Each font gets a material of its own, so replacing the shader of one font cannot affect another.
// The material's name is what the fixer prints in its log line.
std::shared_ptr<host::FontAsset> Font(const std::string& material, std::shared_ptr<host::Shader> shader) {
    auto font = std::make_shared<host::FontAsset>();
    font->material = std::make_shared<host::Material>(std::move(shader));
    font->material->name = material;
    return font;
}

TEST_F(LoaderComponentsTest, TheShaderFixerRebindsTextMaterialsOfPagesLoadedDuringTheBookRuntime) {
    auto appText = host::Shader::Find("TextFont/Distance Field");
    // The result is not needed. With this shader looked up as well, the count of one below shows
    // that the fixer keeps only the text shader.
    host::Shader::Find("Sprites/Default");
    AddScene("Fixer",
             R"([{"id": 1, "name": "Fixer", "components": [{"id": 2, "type": "Orlind.App.ShaderReferenceFixer"}]}])");
    Load("Fixer");
    ASSERT_EQ(ShaderReferenceFixer::textShaders->size(), 1u);
    EXPECT_TRUE(log.Contains("Loading shaderfixer"));

    // A page whose texts use the bundle's own copies of shaders; one font is shared by two texts.
    const std::string page = R"([
      {"id": 1, "name": "Page", "components": [{"id": 2, "type": "Wendle.Engine.Page", "fields": {"contentRoot": {"ref": 3}}}]},
      {"id": 3, "name": "Root", "parent": 1},
      {"id": 4, "name": "Title", "parent": 3, "components": [{"id": 5, "type": "Host.TextMesh"}]},
      {"id": 6, "name": "Caption", "parent": 3, "components": [{"id": 7, "type": "Host.TextMesh"}]},
      {"id": 8, "name": "Sign", "parent": 3, "components": [{"id": 9, "type": "Host.TextMesh"}]},
      {"id": 10, "name": "Hidden", "active": false, "parent": 3, "components": [{"id": 11, "type": "Host.TextMesh"}]},
      {"id": 12, "name": "Own", "parent": 3, "components": [{"id": 13, "type": "Host.TextMesh"}]}])";
    // The same page under two names: the first is loaded while the book runtime runs, the second
    // after it has stopped.
    AddScene("Page A", page);
    AddScene("Page B", page);
    // A new Shader object with the app's shader name stands for the copy a bundle brings along:
    // equal by name, different by pointer.
    auto shared = Font("Shared", std::make_shared<host::Shader>("TextFont/Distance Field"));
    auto other = Font("Other", std::make_shared<host::Shader>("Sprites/Default"));
    auto hidden = Font("Hidden", std::make_shared<host::Shader>("TextFont/Distance Field"));
    // This font already uses the app's shader, so the fixer has nothing to replace and must not
    // log a fix.
    auto own = Font("Own", appText);
    // The fonts come with the scene, before anything else hears of it.
    host::SceneManager::sceneLoaded.Subscribe([&](host::Scene&, host::LoadSceneMode) {
        for (const char* name : {"Title", "Caption"})
            hosttest::ObjectNamed(name).GetComponent<host::TextMesh>()->font = shared;
        hosttest::ObjectNamed("Sign").GetComponent<host::TextMesh>()->font = other;
        hosttest::ObjectNamed("Hidden").GetComponent<host::TextMesh>()->font = hidden;
        hosttest::ObjectNamed("Own").GetComponent<host::TextMesh>()->font = own;
    });

    // Raised once the font handler is in place, so Page A gets its fonts while the fixer is
    // active.
    BookLoader::OnStartedBookRuntime.Raise();
    EXPECT_TRUE(log.Contains("Shaderfixer active"));
    Load("Page A");
    EXPECT_EQ(shared->material->GetShader(), appText);
    // The name alone could not show that the material was left alone, as both shaders share it;
    // the pointer comparison after it does.
    EXPECT_EQ(other->material->ShaderName(), "Sprites/Default");
    EXPECT_NE(other->material->GetShader(), host::Shader::Find("Sprites/Default")) << "not a text shader";
    EXPECT_NE(hidden->material->GetShader(), appText) << "an inactive text is left alone";
    size_t fixes = 0;
    for (auto& e : log.Entries())
        fixes += e.text.starts_with("Fixed ");
    // Five texts give one fix: Title and Caption share a font, Sign has no text shader, Hidden is
    // inactive and Own is already right.
    EXPECT_EQ(fixes, 1u) << log.Dump();
    EXPECT_TRUE(log.Contains("Fixed Shared " + std::to_string(shared->material->InstanceId())));

    // After the runtime stopped, pages are no longer fixed.
    BookLoader::OnStoppedBookRuntime.Raise();
    // The fix on Page A left the app's shader in this material. A fresh copy is put in, or the
    // check after Page B could not tell a new fix from the old one.
    shared->material->SetShader(std::make_shared<host::Shader>("TextFont/Distance Field"));
    // Both pages use the same object names, so the first has to be gone before the font handler
    // looks them up for the second.
    host::SceneManager::UnloadSceneAsync("Page A");
    runtime->Step();
    Load("Page B");
    EXPECT_NE(shared->material->GetShader(), appText);

    // Destroyed with its scene, the fixer has left the loader's static events.
    host::SceneManager::UnloadSceneAsync("Fixer");
    // Unloading is asynchronous; the component is destroyed only as frames run.
    runtime->StepFrames(2);
    EXPECT_FALSE(BookLoader::OnStartedBookRuntime.HasSubscribers());
    EXPECT_FALSE(BookLoader::OnStoppedBookRuntime.HasSubscribers());
    // The message from the first start is still in the log and would be found again.
    log.Clear();
    BookLoader::OnStartedBookRuntime.Raise();
    EXPECT_FALSE(log.Contains("Shaderfixer active"));
}

TEST_F(LoaderComponentsTest, TheStartScreenHandlerHidesTheIntroOnRequestAndLeavesWhenDestroyed) {
    AddScene("Start", R"([
      {"id": 1, "name": "Handler", "components": [{"id": 2, "type": "Orlind.App.TitleStartScreenHideRequestedHandler",
        "fields": {"introTimeline": {"ref": 3}, "introCamera": {"ref": 4}, "introCanvas": {"ref": 5},
                   "introAnimations": {"ref": 6}}}]},
      {"id": 3, "name": "Timeline"}, {"id": 4, "name": "Intro Camera"}, {"id": 5, "name": "Intro Canvas"},
      {"id": 6, "name": "Intro Animations"}, {"id": 7, "name": "Artwork"}])");
    Load("Start");
    // Set beforehand, so that the change to false can be seen as an effect of the request.
    BookSession::interactionIsDisabled = true;
    BookSession::RequestHideTitleStartScreen();
    EXPECT_FALSE(BookSession::interactionIsDisabled);
    for (const char* name : {"Timeline", "Intro Camera", "Intro Canvas", "Intro Animations"})
        EXPECT_FALSE(Obj(name).ActiveSelf()) << name;
    // Nothing in the handler's fields refers to the artwork, so it has to stay active.
    EXPECT_TRUE(Obj("Artwork").ActiveSelf());

    host::SceneManager::UnloadSceneAsync("Start");
    runtime->StepFrames(2);
    EXPECT_FALSE(BookSession::HideTitleIntroRequested.HasSubscribers());
    // With the handler gone the flag stays set, which shows that the request itself does not clear
    // it.
    BookSession::interactionIsDisabled = true;
    BookSession::RequestHideTitleStartScreen();
    EXPECT_TRUE(BookSession::interactionIsDisabled);
}

TEST_F(LoaderComponentsTest, ACanvasTakesTheAppCameraOnceThereIsOne) {
    AddScene("Canvas", R"([{"id": 1, "name": "Canvas", "components": [{"id": 2, "type": "Host.RectTransform"},
        {"id": 3, "type": "Host.Canvas"}, {"id": 4, "type": "Orlind.App.AssignCamera"}]}])");
    AddScene("Camera", R"([{"id": 1, "name": "App Camera", "components": [{"id": 2, "type": "Host.Camera"},
        {"id": 3, "type": "Orlind.App.AppCamera"}]}])");
    Load("Canvas");
    // Several frames without an app camera: the component has to keep waiting and leave the canvas
    // without a camera.
    runtime->StepFrames(3);
    auto& canvas = Comp<host::Canvas>("Canvas");
    EXPECT_FALSE(canvas.worldCamera);
    Load("Camera");
    // One frame after the camera's scene has loaded is enough; the canvas needs no reload.
    runtime->Step();
    ASSERT_NE(Orlind::App::AppCamera::Instance(), nullptr);
    EXPECT_EQ(canvas.worldCamera.Get(), Orlind::App::AppCamera::Instance());
    EXPECT_EQ(Comp<Orlind::App::AssignCamera>("Canvas").cam.Get(), Orlind::App::AppCamera::Instance());
}

} // namespace
