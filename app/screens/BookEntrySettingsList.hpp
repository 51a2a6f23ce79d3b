#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class RectTransform;
class RichTextLabel;
} // namespace host

namespace Orlind::App::Screens {

class BookEntrySettings;

// The settings screen's list of the titles stored on the device (downloaded or downloading), in catalogue
// order, built from the packaged entry template. It follows the cache every frame: a title that leaves it
// leaves the list, a title that enters it rebuilds the list. The bottom line tells that nothing is stored,
// or how many MB the reader freed by deleting titles since the list was opened.
class BookEntrySettingsList : public host::Component {
public:
    enum class BottomInfoState { hidden = 0, spaceSaved = 1, noBooks = 2 };

    host::Ref<host::RectTransform> bookEntryListContainer;
    // The packaged template of one entry (its tablet variant on tablets).
    std::string bookEntrySettingsPrefab = "BookEntrySettings";
    host::Ref<host::SceneObject> bottomInfoObject;
    host::Ref<host::RichTextLabel> bottomInfoHeader;
    host::Ref<host::RichTextLabel> bottomInfoSubheader;
    std::string noBooksHeaderText;
    std::string noBooksSubheaderText;
    std::string spaceSaveHeaderText;
    std::string spaceSaveSubheaderText;

    void Fields(host::FieldVisitor& v) override;

    void CreateBookList();
    void RemoveFromBookList(BookEntrySettings& foundBookEntrySettings);
    void updateBottomInfo();

    const std::vector<host::Ref<BookEntrySettings>>& Entries() const { return entries; }
    int64_t SavedSpace() const { return savedSpace; }
    BottomInfoState InfoState() const { return infoState; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<host::Ref<BookEntrySettings>> entries;
    int64_t savedSpace = 0;
    BottomInfoState infoState = BottomInfoState::hidden;
    host::EventToken localizeToken_;
};

} // namespace Orlind::App::Screens
