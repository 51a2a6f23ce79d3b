#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/catalogue/records/IFirebaseId.hpp"

namespace Orlind::App {

// Look-ups by id over any list of records with an id, as plain vectors or as the catalogue's shared
// lists (a null list is none and finds nothing). Results share the records: no record is copied.
struct IdLookups {
    template <class T> static bool DataExists(const std::shared_ptr<const std::vector<std::shared_ptr<T>>>& items) {
        return items && !items->empty();
    }
    template <class T> static bool DataExists(const std::vector<std::shared_ptr<T>>& items) { return !items.empty(); }

    // The first item whose id is `id`; null when there is none.
    template <class T>
    static std::shared_ptr<T> GetById(const std::vector<std::shared_ptr<T>>& items, const std::string& id) {
        static_assert(std::is_base_of_v<Backend::IFirebaseId, std::remove_const_t<T>>);
        for (auto& item : items)
            if (item && item->GetId() == id)
                return item;
        return nullptr;
    }
    template <class T>
    static std::shared_ptr<T> GetById(const std::shared_ptr<const std::vector<std::shared_ptr<T>>>& items,
                                      const std::string& id) {
        return items ? GetById(*items, id) : nullptr;
    }

    // GetById into `result`; true when an item was found.
    template <class List, class T>
    static bool TryGetById(const List& items, const std::string& id, std::shared_ptr<T>& result) {
        result = GetById(items, id);
        return result != nullptr;
    }

    // The ids in their order, each replaced by the first item with that id; ids without an item are left
    // out, and an id listed twice gives the same item twice. The lists are immutable snapshots, so
    // resolving once gives what a lazy walk would give each time.
    template <class T>
    static std::vector<std::shared_ptr<T>> ResolveFromIdList(const std::vector<std::shared_ptr<T>>& items,
                                                             const std::vector<std::string>& ids) {
        std::unordered_map<std::string, std::shared_ptr<T>> first;
        for (auto& item : items)
            if (item)
                first.emplace(item->GetId(), item);
        std::vector<std::shared_ptr<T>> out;
        out.reserve(ids.size());
        for (auto& id : ids)
            if (auto it = first.find(id); it != first.end())
                out.push_back(it->second);
        return out;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>>
    ResolveFromIdList(const std::shared_ptr<const std::vector<std::shared_ptr<T>>>& items,
                      const std::vector<std::string>& ids) {
        return items ? ResolveFromIdList(*items, ids) : std::vector<std::shared_ptr<T>>{};
    }
};

} // namespace Orlind::App
