/*
 * Keeps a list of entries in step with the titles whose bundles are cached or downloading.
 * CreateBookList matches the catalogue against the container's children, reusing, creating or
 * destroying them; Update then compares catalogue and entries each frame, removing single entries
 * or rebuilding everything when a title is new. Removal adds the space freed by the reader to a
 * running sum, and updateBottomInfo turns that sum and infoState into the bottom texts, again on
 * each language change.
 */
#include "app/screens/BookEntrySettingsList.hpp"

#include <algorithm>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/screens/BookEntrySettings.hpp"
#include "app/ui/DeviceTemplates.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(BookEntrySettingsList, "BookEntrySettingsList");

namespace {
// A title is stored while its bundle is cached or downloading.
bool IsStored(const Backend::TitleData& title) {
    if (!title.RuntimeContentMetaData)
        return false;
    // A running download counts as stored, so its entry appears at once and not only when the
    // bundle is complete.
    auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(title);
    return handler && (handler->ExistsInCache() || handler->DownloadIsInProgress());
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as that would match at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

void BookEntrySettingsList::Fields(host::FieldVisitor& v) {
    v.Field("bookEntryListContainer", bookEntryListContainer);
    v.Field("bookEntrySettingsPrefab", bookEntrySettingsPrefab);
    v.Field("bottomInfoObject", bottomInfoObject);
    v.Field("bottomInfoHeader", bottomInfoHeader);
    v.Field("bottomInfoSubheader", bottomInfoSubheader);
    v.Field("noBooksHeaderText", noBooksHeaderText);
    v.Field("noBooksSubheaderText", noBooksSubheaderText);
    v.Field("spaceSaveHeaderText", spaceSaveHeaderText);
    v.Field("spaceSaveSubheaderText", spaceSaveSubheaderText);
}

void BookEntrySettingsList::OnEnable() {
    // Has to come before CreateBookList, which may set noBooks; a later reset would hide that
    // message.
    infoState = BottomInfoState::hidden;
    CreateBookList();
    // Clearing the sum after the build is harmless, because infoState was just reset and the sum
    // is read only in the spaceSaved state.
    savedSpace = 0;
    host::Ref<BookEntrySettingsList> self(this);
    localizeToken_ = host::Localization::OnLocalize().Subscribe([self] {
        if (self)
            self->updateBottomInfo();
    });
}

void BookEntrySettingsList::OnDisable() {
    host::Localization::OnLocalize().Unsubscribe(localizeToken_);
}

void BookEntrySettingsList::CreateBookList() {
    // Drops only the references; the entry objects stay in the container and are picked up again
    // below.
    entries.clear();
    std::vector<std::shared_ptr<Backend::TitleData>> stored;
    if (const auto catalogue = Session::TitleMetaData())
        for (const auto& title : *catalogue)
            if (title && IsStored(*title))
                stored.push_back(title);
    auto* container = bookEntryListContainer.Get();
    if (container) {
        // The children at the start; new entries are appended, so the walk from the end down visits them
        // by position: reused children show their title, beyond the titles they go.
        std::vector<host::SceneObject*> children;
        for (auto* child : container->GetObject().Children())
            if (host::Ref<host::SceneObject>(child)) // one destroyed this frame is gone already
                children.push_back(child);
        // The larger of both counts covers missing and surplus children in one walk. With 3 stored
        // titles and 5 children, positions 4 and 3 are destroyed and 2 to 0 are reused.
        const int count = static_cast<int>(std::max(stored.size(), children.size()));
        for (int i = count - 1; i >= 0; --i) {
            const auto at = static_cast<size_t>(i);
            if (at < stored.size()) {
                BookEntrySettings* entry = nullptr;
                if (at < children.size())
                    entry = children[at]->GetComponent<BookEntrySettings>();
                if (!entry) {
                    auto* o = InstantiateDeviceTemplate(bookEntrySettingsPrefab, container->GetObject());
                    if (o)
                        o->SetName(bookEntrySettingsPrefab); // one name on phones and tablets
                    entry = o ? o->GetComponent<BookEntrySettings>() : nullptr;
                    if (!entry) {
                        host::Log::Error("The entry template " + bookEntrySettingsPrefab +
                                         " has no BookEntrySettings.");
                        continue;
                    }
                }
                // A reused entry may have been hidden by DeleteTitle. Activation comes before
                // Setup because OnEnable sets the ring to 0, and Setup then puts in the actual
                // progress.
                entry->GetObject().SetActive(true);
                entry->Setup(stored[at]);
                entries.emplace_back(entry);
            } else if (at < children.size()) {
                host::Destroy(children[at]);
            }
        }
    }
    // A rebuild that finds titles leaves infoState alone, so a message about freed space survives
    // it.
    if (stored.empty())
        infoState = BottomInfoState::noBooks;
    updateBottomInfo();
}

void BookEntrySettingsList::Update() {
    const auto catalogue = Session::TitleMetaData();
    if (!catalogue)
        return;
    for (const auto& title : *catalogue) {
        if (!title || !title->RuntimeContentMetaData)
            continue;
        // Titles are matched by Id and not by pointer, so an entry is still found when the
        // catalogue holds a different object for the same title. References to destroyed entries
        // are skipped.
        auto found = std::find_if(entries.begin(), entries.end(), [&](const host::Ref<BookEntrySettings>& e) {
            auto* entry = e.Get();
            return entry && entry->LinkedMetadata() && entry->LinkedMetadata()->Id == title->Id;
        });
        const bool stored = IsStored(*title);
        // Removing an entry changes the vector, but the walk runs over the catalogue and looks up
        // found anew for each title, so it can go on.
        if (!stored && found != entries.end()) {
            RemoveFromBookList(**found);
        } else if (stored && found == entries.end()) {
            // The rebuild covers the whole catalogue, which leaves nothing to compare in this
            // pass.
            CreateBookList();
            return;
        }
    }
}

void BookEntrySettingsList::RemoveFromBookList(BookEntrySettings& foundBookEntrySettings) {
    // Dead references are swept out along with the entry. The parameter refers to the component
    // itself, so it stays usable after its reference is erased.
    std::erase_if(entries,
                  [&](const host::Ref<BookEntrySettings>& e) { return !e || e.Get() == &foundBookEntrySettings; });
    // Only what the reader deleted was freed; a download that failed or was cancelled stored nothing.
    if (foundBookEntrySettings.WasDeletedByUser()) {
        // Sums sizes already rounded down: titles of 5.5 and 2.7 MB add 5 and 2, which shows as 7.
        savedSpace += foundBookEntrySettings.GetStorage();
        infoState = BottomInfoState::spaceSaved;
    }
    // Comes last because the flag and the size are read from the entry above.
    host::Destroy(&foundBookEntrySettings.GetObject());
    updateBottomInfo();
}

// Translates from the stored keys on every call, which lets the language handler refresh the texts
// simply by calling it. In the hidden state the labels keep their old texts, unseen.
void BookEntrySettingsList::updateBottomInfo() {
    if (auto* info = bottomInfoObject.Get())
        info->SetActive(infoState != BottomInfoState::hidden);
    auto set = [](const host::Ref<host::RichTextLabel>& label, const std::string& text) {
        if (auto* l = label.Get())
            l->SetText(text);
    };
    if (infoState == BottomInfoState::noBooks) {
        set(bottomInfoHeader, host::Localization::Translate(noBooksHeaderText));
        set(bottomInfoSubheader, host::Localization::Translate(noBooksSubheaderText));
    } else if (infoState == BottomInfoState::spaceSaved) {
        set(bottomInfoHeader,
            ReplaceAll(host::Localization::Translate(spaceSaveHeaderText), "{size_mb}", std::to_string(savedSpace)));
        set(bottomInfoSubheader, host::Localization::Translate(spaceSaveSubheaderText));
    }
}

} // namespace Orlind::App::Screens
