#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/covers/ICoverLayout.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class RectTransform;
class SceneObject;
} // namespace host

namespace Orlind::App::Covers {

// One pooled column of a collection view; its vertical layout stacks the covers in `contentParent`.
class TitleCollectionColumnView : public host::Component {
public:
    host::Ref<host::RectTransform> contentParent;
    void Fields(host::FieldVisitor& v) override;
};

// Balanced columns of covers (masonry): columns and covers come from pools, each cover goes to the currently
// shortest column, and the height of the tallest column is reported to the change listeners.
class ColumnLayout : public host::Component, public ICoverLayout {
public:
    // The packaged template of one column; its pool carries the same name.
    std::string columnViewPrefab = "TitleCollectionColumnView";
    host::Ref<host::RectTransform> columnParent;
    float spacing = 0;

    void Fields(host::FieldVisitor& v) override;

    void GenerateLayout() override { GenerateColumns(); }
    host::Task<void> Populate(std::vector<TitlePtr> titles) override;
    void Clear() override;
    const std::vector<host::Ref<CoverButton>>& CoverButtons() const override { return coverButtons_; }
    void AddChangeListener(std::function<void(float)> listener) override;
    void RemoveListeners() override { onPopulated_.clear(); }

    // The cover pool's name: the tablet or phone cover view.
    const std::string& PrefabName() const { return prefabName_; }
    const std::vector<host::Ref<TitleCollectionColumnView>>& Columns() const { return columns_; }

    static constexpr int ColumnPoolSize = 3;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GenerateColumns();
    void ClearCoverButtons();
    void ClearColumns();
    // Takes a cover for the title from the pool under `parent`, or none when the pool has none.
    CoverButton* TakeCover(const TitlePtr& title, host::SceneObject& parent);
    static void HandBack(CoverButton& cover);
    void DistributeCoversToColumns();
    void AdjustParent();

    std::string prefabName_;
    std::vector<host::Ref<TitleCollectionColumnView>> columns_;
    std::vector<host::Ref<CoverButton>> coverButtons_;
    std::vector<std::function<void(float)>> onPopulated_;
    // Every Populate and Clear moves it on; a populate that finds it moved was superseded.
    uint64_t generation_ = 0;
};

} // namespace Orlind::App::Covers
