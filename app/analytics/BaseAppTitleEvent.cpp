/*
 * Copies a catalogue record's id, type and release date, the date as epoch seconds, into the
 * event's fields.
 */
#include "app/analytics/BaseAppTitleEvent.hpp"

#include "app/analytics/EpochTime.hpp"

namespace Orlind::App {

BaseAppTitleEvent::BaseAppTitleEvent(const Backend::TitleData& title, bool isDev) {
    BookId = title.Id;
    TitleType = title.TitleType;
    PublishDate = EpochTime::ToEpochTime(title.OrlindRelease);
    IsDev = isDev;
}

} // namespace Orlind::App
