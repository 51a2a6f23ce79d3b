/*
 * Runs the inherited chain first and registers the analytics event after it. The page number is
 * read only then, so a page change completed within that call shows in the report.
 */
#include "engine/nodes/bookflow/BookOverlayActivatedListener.hpp"

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/OverlayOpenedEvent.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void BookOverlayActivatedListener::Triggered() {
    AppTriggerListener::Triggered();
    Orlind::App::OverlayOpenedEvent event;
    MultipageManager* book = MultipageManager::Instance();
    event.PageNumber = book ? book->currentPageIndex() : -1;
    Analytics::AnalyticsEngine::RegisterEvent(event);
}

HOST_REGISTER_COMPONENT(BookOverlayActivatedListener, "Wendle.Engine.BookOverlayActivatedListener");

} // namespace Wendle::Engine
