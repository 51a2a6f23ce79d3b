#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/FlagData.hpp"
#include "app/catalogue/records/TitleContentMetaData.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TopBannerMetadata.hpp"

namespace Orlind::App {

// The catalogue's lists are immutable snapshots replaced as wholes by each load, so that a holder of an old
// list keeps a consistent old catalogue. A null list is "none" (nothing loaded yet). Titles and categories
// are shared objects whose run-time fields the loader writes before the list is published; bundle
// metadata, banners and flags are read-only after loading.
template <class T> using SharedList = std::shared_ptr<const std::vector<std::shared_ptr<T>>>;

using TitleList = SharedList<Backend::TitleData>;
using CategoryList = SharedList<Backend::CollectionPageCategory>;
using TopBannerList = SharedList<const Backend::TopBannerMetadata>;
using FlagList = SharedList<const Backend::FlagData>;
// Bundle metadata by title id.
using ContentMap = std::shared_ptr<const std::map<std::string, std::shared_ptr<const Backend::TitleContentMetaData>>>;

template <class T> SharedList<T> MakeList(std::vector<std::shared_ptr<T>> items) {
    return std::make_shared<const std::vector<std::shared_ptr<T>>>(std::move(items));
}

} // namespace Orlind::App
