/*
 * Checks the logged analytics events in order, with mark_ as a cursor just past the last match.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BookScript.hpp"
#include "cloud/FolderBackend.hpp"

// `expect event` of `orlind run`: the analytics events that reached the cloud back end.
class BackendEvents : public EventExpectations {
public:
    explicit BackendEvents(std::shared_ptr<host::cloud::FolderBackend> backend) : backend_(std::move(backend)) {}

    bool Expect(const std::string& name) override {
        const auto& events = backend_->LoggedEvents();
        // With events A, B, C, expecting B moves mark_ to 2: A can no longer match, and Unexpected
        // lists only C. A failed search leaves mark_ alone, so the same events stay available.
        for (size_t i = mark_; i < events.size(); ++i)
            if (events[i].name == name) {
                mark_ = i + 1;
                return true;
            }
        return false;
    }
    std::vector<std::string> Unexpected() const override {
        std::vector<std::string> names;
        const auto& events = backend_->LoggedEvents();
        for (size_t i = mark_; i < events.size(); ++i)
            names.push_back(events[i].name);
        return names;
    }

private:
    std::shared_ptr<host::cloud::FolderBackend> backend_;
    size_t mark_ = 0;
};
