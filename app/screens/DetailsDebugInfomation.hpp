#pragma once
#include <string>

#include "app/catalogue/records/TitleData.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/DateTime.hpp"

namespace host {
class RichTextLabel;
}

namespace Orlind::App::Screens {

// The developer's lines on the selected title: its release, its bundle's version time, the engine version
// it needs and its bundle's size, in the one display culture. Written when enabled.
class DetailsDebugInfomation : public host::Component {
public:
    host::Ref<host::RichTextLabel> textGUI;

    // The four lines for `title` at local time `now`; a title without a bundle for this device has no
    // version-time and size lines.
    static std::string Describe(const Backend::TitleData& title, const host::DateTime& now);

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
};

} // namespace Orlind::App::Screens
