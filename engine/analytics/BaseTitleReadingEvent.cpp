#include "engine/analytics/BaseTitleReadingEvent.hpp"

#include <cstdint>

#include "engine/session/BookSession.hpp"

namespace Wendle::Engine::Analytics {

BaseTitleReadingEvent::BaseTitleReadingEvent() {
    BookId = BookSession::activeBookId;
    IsDev = BookSession::isDev;
    TitleType = BookSession::titleType;
    // Whole seconds since 1970, truncated toward zero (a date half a second before 1970 gives 0); the
    // date's own time zone is ignored. Dates outside the 32-bit range (the zero date, dates after 2038)
    // saturate instead of wrapping.
    const int64_t ticks = BookSession::publishDate->Ticks() - host::DateTime::UnixEpochTicks;
    PublishDate = host::DateTime::SaturateToInt32(ticks / host::DateTime::TicksPerSecond);
}

} // namespace Wendle::Engine::Analytics
