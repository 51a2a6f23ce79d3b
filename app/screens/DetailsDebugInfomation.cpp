/*
 * Writes a short technical summary of the selected title into a text label. OnEnable fetches the
 * title and the label, and Describe builds the text from the title and the time it is given.
 */
#include "app/screens/DetailsDebugInfomation.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "localization/DisplayCulture.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(DetailsDebugInfomation, "DetailsDebugInfomation");

using host::DisplayCulture;

std::string DetailsDebugInfomation::Describe(const Backend::TitleData& title, const host::DateTime& now) {
    // A release equal to now still counts as upcoming, since the comparison is strict.
    std::string text = title.OrlindRelease < now ? "Published: " : "Publishing date: ";
    text += DisplayCulture::FormatDateTime(title.OrlindRelease) + "\n";
    const auto& bundle = title.RuntimeContentMetaData;
    if (bundle)
        text += "Last Modified: " + DisplayCulture::FormatDateTime(bundle->Timestamp) + "\n";
    text +=
        "Minimum Engine Version: " + (title.EngineVersion.empty() ? std::string("0.0") : title.EngineVersion) + "\n";
    // Decimal megabytes: 52,400,000 bytes become 52.4 before formatting. This line comes last and
    // so has no line break.
    if (bundle)
        text += "Size: " + DisplayCulture::FormatNumber(static_cast<double>(bundle->SizeBytes) / 1'000'000.0) + " mb";
    return text;
}

void DetailsDebugInfomation::Fields(host::FieldVisitor& v) {
    v.Field("textGUI", textGUI);
}

void DetailsDebugInfomation::OnEnable() {
    auto title = Session::SelectedTitle();
    if (!title)
        return;
    // A label set in the scene wins; otherwise the one on this object is looked up and kept.
    if (!textGUI)
        textGUI = host::Ref<host::RichTextLabel>(GetComponent<host::RichTextLabel>());
    if (auto* text = textGUI.Get())
        text->SetText(Describe(*title, host::Clock::Now()));
}

} // namespace Orlind::App::Screens
