#include "engine/analytics/BaseTitleReadingEvent.hpp"

#include "engine/session/BookSession.hpp"

namespace Wendle::Engine::Analytics {

BaseTitleReadingEvent::BaseTitleReadingEvent() {
    BookId = BookSession::activeBookId;
    IsDev = BookSession::isDev;
    TitleType = BookSession::titleType;
    // The date's own time zone is ignored; dates outside the 32-bit range (the zero date, dates after
    // 2038) saturate instead of wrapping.
    PublishDate = BookSession::publishDate.ToUnixSecondsInt32();
}

} // namespace Wendle::Engine::Analytics
