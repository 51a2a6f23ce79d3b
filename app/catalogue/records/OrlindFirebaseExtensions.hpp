#pragma once
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/IFirebaseValidate.hpp"
#include "cloud/CloudBackend.hpp"
#include "log/Log.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App::FirebaseIntegration {

// Typed reads of the cloud records. None of them throws: a document that cannot be converted is logged
// and dropped, a failed read gives none or an empty list.
class OrlindFirebaseExtensions {
public:
    using Source = host::cloud::Source;

    // One document into T; none for a missing document or one that fails conversion or validation.
    template <class T> static std::shared_ptr<T> ConvertAndValidate(const host::cloud::DocumentSnapshot& snapshot) {
        if (!snapshot.Exists())
            return nullptr;
        const std::string& path = snapshot.Reference().Path();
        try {
            auto record = std::make_shared<T>();
            Backend::CloudFieldReader::ReadDocument(snapshot, *record);
            if constexpr (std::is_base_of_v<Backend::IFirebaseValidate, T>) {
                if (!record->Validate()) {
                    host::Log::Error("Validation failed for " + path);
                    return nullptr;
                }
            }
            return record;
        } catch (const std::exception& e) {
            host::Log::Error("Conversion failed " + path);
            host::Log::Exception(e);
            return nullptr;
        }
    }

    // An already fetched collection or query result into the records that convert, in snapshot order.
    template <class T> static std::vector<std::shared_ptr<T>> GetTyped(const host::cloud::QuerySnapshot& snapshot) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& doc : snapshot.documents)
            if (auto record = ConvertAndValidate<T>(doc))
                out.push_back(std::move(record));
        return out;
    }

    // Every document of a collection; an empty list when the read fails.
    template <class T>
    static host::Task<std::vector<std::shared_ptr<T>>> GetTypedAsync(host::cloud::CollectionReference collection,
                                                                     Source source = Source::Default) {
        try {
            host::cloud::QuerySnapshot snapshot =
                co_await host::cloud::CloudBackend::Instance().GetSnapshotAsync(collection, source);
            co_return GetTyped<T>(snapshot);
        } catch (const std::exception& e) {
            host::Log::Exception(e, "Reading the collection " + collection.Path());
        }
        co_return std::vector<std::shared_ptr<T>>{};
    }

    // One document; none when it is missing, does not convert, or the read fails or is cancelled.
    template <class T>
    static host::Task<std::shared_ptr<T>> GetTypedAsync(host::cloud::DocumentReference document,
                                                        Source source = Source::Default) {
        try {
            host::cloud::DocumentSnapshot snapshot =
                co_await host::cloud::CloudBackend::Instance().GetSnapshotAsync(document, source);
            co_return ConvertAndValidate<T>(snapshot);
        } catch (const std::exception& e) {
            host::Log::Exception(e, "Reading the document " + document.Path());
        }
        co_return std::shared_ptr<T>{};
    }
};

} // namespace Orlind::App::FirebaseIntegration
