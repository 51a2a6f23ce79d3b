/*
 * Places a rect in its parent's rectangle and keeps its fields, the computed rect_ and the
 * object's local x and y consistent. The layout getters and setters refresh first: the parent
 * handle, parent rectangle and local position seen last time are compared with the present ones,
 * which picks up reparenting, parent resizes and direct moves. A setter then calls Changed(),
 * which carries a new rectangle down to the children and raises sizeChanged last, or just
 * WriteLocal() when only the position moved. The computed state is mutable because const getters
 * bring it up to date.
 */
#include "ui/RectTransform.hpp"

#include <vector>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"
#include "ui/LayoutRebuildHooks.hpp"
#include "ui/UiNumbers.hpp"

namespace host {

HOST_REGISTER_COMPONENT(RectTransform, "Host.RectTransform");

namespace {
// How many shallow-refresh scopes are open in the current runtime.
RuntimeValue<int> g_shallowScopes{0};
} // namespace

// A count, not a flag, so scopes can nest: closing an inner one leaves the outer one in force.
RectTransform::ShallowRefreshScope::ShallowRefreshScope() {
    ++g_shallowScopes.Value();
}
RectTransform::ShallowRefreshScope::~ShallowRefreshScope() {
    --g_shallowScopes.Value();
}

RectTransform::RectTransform() = default;

void RectTransform::Fields(FieldVisitor& v) {
    // A copy takes the current anchored position, including a direct move of the object.
    if (!v.Reading() && applied_)
        Refresh();
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("pivot", pivot_);
}

// Loaded values are checked before this method computes anything from them. The rect may have been
// placed before waking, by a getter or by its parent's Changed(), and then needs a full Changed()
// because a check may have replaced a field it was computed from.
void RectTransform::Awake() {
    std::string owner = "RectTransform on '" + GetObject().Name() + "'";
    ui::CheckField(anchorMin_, {0.5f, 0.5f}, owner, "anchorMin");
    ui::CheckField(anchorMax_, {0.5f, 0.5f}, owner, "anchorMax");
    ui::CheckField(anchoredPosition_, {}, owner, "anchoredPosition");
    ui::CheckField(sizeDelta_, {100, 100}, owner, "sizeDelta");
    ui::CheckField(pivot_, {0.5f, 0.5f}, owner, "pivot");
    // From creation on, the fields place the object; later direct writes of its position move the rect.
    // Parents wake before their children, so the parent is placed already.
    if (applied_)
        Changed();
    else
        RefreshSelf();
}

// A rect that appears, or goes, changes what its parent's layout group arranges.
void RectTransform::OnEnable() {
    if (auto* p = ParentRect())
        LayoutRebuildHooks::Mark(*p);
    LayoutRebuildHooks::Mark(*this);
}
void RectTransform::OnDisable() {
    if (auto* p = ParentRect())
        LayoutRebuildHooks::Mark(*p);
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* p = GetObject().Parent();
    if (!p)
        return nullptr;
    // The cache counts only while the parent object is the same and its rect still resolves. A
    // parent without a rect is looked up again on each call, so a rect added to it later is found.
    if (p->GetHandle() == parentCacheHandle_)
        if (auto* cached = parentRectCache_.Get())
            return cached;
    auto* r = p->GetComponent<RectTransform>();
    parentCacheHandle_ = p->GetHandle();
    parentRectCache_ = Ref<RectTransform>(r);
    return r;
}

// Reads the parent's stored rectangle without refreshing it, so the parent must be up to date
// already.
Rect RectTransform::ParentRectNow() const {
    auto* p = ParentRect();
    return p ? p->rect_ : Rect{};
}

Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
    // With anchors 0 to 0.5 and pivot 0.5 the fraction is 0.25; in a parent 800 wide starting at
    // -400 the reference point is -400 + 200 = -200.
    Vector2 anchorAt = anchorMin_ + vec::Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + vec::Mul(parent.size(), anchorAt);
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
    // Anchors 0 to 1 in a parent 800 wide with a sizeDelta of -20 give a width of 780, and pivot
    // 0.5 puts the left edge at -390. Only the parent's size matters here, not its position.
    Vector2 size = vec::Mul(anchorMax_ - anchorMin_, parent.size()) + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Relies on parentRect_ being current, so callers set that first. The object's z is kept, and
// writtenLocal_ remembers what was written so that a later direct move can be told apart from it.
void RectTransform::WriteLocal() const {
    Vector2 p = ReferencePoint(parentRect_) + anchoredPosition_;
    auto& o = GetObject();
    o.SetLocalPosition({p.x, p.y, o.LocalPosition().z});
    writtenLocal_ = p;
}

void RectTransform::SyncSelf(const Rect& parent, Handle parentHandle) const {
    auto& o = GetObject();
    Vector2 local{o.LocalPosition().x, o.LocalPosition().y};
    // On first placement the fields win over whatever local position the object has; there is no
    // earlier write to compare it with.
    if (!applied_) {
        applied_ = true;
        parentHandle_ = parentHandle;
        parentRect_ = parent;
        rect_ = ComputeRect(parent);
        WriteLocal();
        return;
    }
    bool moved = !(local == writtenLocal_);
    // The reference point comes from the new parent rectangle, so the object stays where it was
    // put. A local x of 80 with a reference of 50 gives an anchored x of 30.
    if (moved) // someone set the object's position directly: the anchored position follows it
        anchoredPosition_ = local - ReferencePoint(parent);
    if (moved || !(parentHandle == parentHandle_) || !(parent == parentRect_)) {
        parentHandle_ = parentHandle;
        parentRect_ = parent;
        WriteLocal();
        // rect_ still holds the old rectangle on purpose: Changed() compares against it to decide
        // whether children must move and sizeChanged is due.
        Rect r = ComputeRect(parent);
        if (!(r == rect_)) {
            // Only the size and pivot change a rect; let Changed() move the children and notify.
            Changed();
        }
    }
}

void RectTransform::RefreshSelf() const {
    SceneObject* parent = GetObject().Parent();
    auto* pr = ParentRect();
    SyncSelf(pr ? pr->rect_ : Rect{}, parent ? parent->GetHandle() : Handle{});
}

void RectTransform::Refresh() const {
    if (g_shallowScopes > 0) {
        RefreshSelf();
        return;
    }
    // Ancestors first, top down, without recursion: each step needs only its parent up to date.
    std::vector<const RectTransform*> chain{this};
    // The chain stops at the first parent object without a rect, even if rects exist further up,
    // since such a parent counts as an empty rectangle.
    for (const RectTransform* r = ParentRect(); r; r = r->ParentRect())
        chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* r = *it;
        SceneObject* parent = r->GetObject().Parent();
        auto* pr = r->ParentRect();
        r->SyncSelf(pr ? pr->rect_ : Rect{}, parent ? parent->GetHandle() : Handle{});
    }
}

void RectTransform::Changed() const {
    // Walks the rects below with a list of its own: each one keeps its anchored position in the new
    // parent rectangle and resizes with stretched anchors; a rect whose rectangle is unchanged ends the walk.
    std::vector<Ref<RectTransform>> resized;
    std::vector<const RectTransform*> work{this};
    bool first = true;
    while (!work.empty()) {
        const RectTransform* r = work.back();
        work.pop_back();
        Rect before = r->rect_;
        // Only the starting rect reads its parent and writes its position here. For the rects
        // below, the step that pushed them has already done both.
        if (first) {
            first = false;
            r->parentRect_ = ParentRectNow();
            r->parentHandle_ = GetObject().Parent() ? GetObject().Parent()->GetHandle() : Handle{};
            r->WriteLocal();
        }
        r->rect_ = r->ComputeRect(r->parentRect_);
        // A pivot change alone moves the rectangle without resizing it: at width 100, going from
        // pivot 0.5 to 0 moves the left edge from -50 to 0. The children are then walked, but
        // sizeChanged is not raised.
        if (!(r->rect_.size() == before.size()))
            resized.push_back(Ref<RectTransform>(const_cast<RectTransform*>(r)));
        if (r->rect_ == before)
            continue;
        for (SceneObject* c : r->GetObject().Children()) {
            if (!c->IsAlive())
                continue;
            auto* cr = c->GetComponent<RectTransform>();
            if (!cr)
                continue;
            if (!cr->applied_) {
                // Never placed yet: its fields are the truth.
                cr->applied_ = true;
                // Storing the rectangle now makes the child compare as unchanged when it is
                // popped, so first placement raises no sizeChanged and the walk does not go below
                // it.
                cr->rect_ = cr->ComputeRect(r->rect_);
            } else {
                // Bring a direct write of the child's position into its anchored position first.
                Vector2 local{c->LocalPosition().x, c->LocalPosition().y};
                // The reference point must come from the child's old parent rectangle, which the
                // position was last computed from, so this has to run before parentRect_ is
                // replaced below.
                if (!(local == cr->writtenLocal_))
                    cr->anchoredPosition_ = local - cr->ReferencePoint(cr->parentRect_);
            }
            cr->parentRect_ = r->rect_;
            cr->parentHandle_ = r->GetObject().GetHandle();
            cr->WriteLocal();
            work.push_back(cr);
        }
    }
    // Raised only after the whole walk, so listeners see every reached rect in its final place. A
    // listener may destroy other rects, hence the references that are resolved again here.
    for (auto& r : resized)
        if (auto* live = r.Get())
            live->sizeChanged.Raise();
}

Vector2 RectTransform::AnchorMin() const {
    Refresh();
    return anchorMin_;
}
Vector2 RectTransform::AnchorMax() const {
    Refresh();
    return anchorMax_;
}
Vector2 RectTransform::AnchoredPosition() const {
    Refresh();
    return anchoredPosition_;
}
Vector2 RectTransform::SizeDelta() const {
    Refresh();
    return sizeDelta_;
}
Vector2 RectTransform::Pivot() const {
    Refresh();
    return pivot_;
}
Rect RectTransform::GetRect() const {
    Refresh();
    return rect_;
}

namespace {
// Refuses a bad value instead of clamping it: the setter returns with its fields untouched.
bool Accept(Vector2 v, const RectTransform& r, const char* what) {
    if (ui::ValidNumber(v))
        return true;
    Log::Error("RectTransform on '" + r.GetObject().Name() + "': " + what +
               " must be finite numbers within 1E+09; the change is refused.");
    return false;
}
} // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, AnchorMax());
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(AnchorMin(), v);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // A pending direct move is turned into an anchored position under the old anchors first. The
    // anchored position is then kept, so new anchors can move the object.
    Refresh();
    if (!Accept(min, *this, "anchors") || !Accept(max, *this, "anchors"))
        return;
    if (min == anchorMin_ && max == anchorMax_)
        return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Refresh();
    if (!Accept(v, *this, "anchoredPosition") || v == anchoredPosition_)
        return;
    anchoredPosition_ = v;
    // Moving leaves the rectangle in its own space as it was, so the children need no update.
    WriteLocal();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Refresh();
    if (!Accept(v, *this, "sizeDelta") || v == sizeDelta_)
        return;
    sizeDelta_ = v;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) {
    Refresh();
    if (!Accept(v, *this, "pivot") || v == pivot_)
        return;
    pivot_ = v;
    Changed();
}

Vector2 RectTransform::OffsetMin() const {
    Refresh();
    // With an anchored x of 10, a size of 100 and pivot 0.5, the offsets are -40 and 60.
    return anchoredPosition_ - vec::Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::OffsetMax() const {
    Refresh();
    return anchoredPosition_ + vec::Mul(sizeDelta_, Vector2{1 - pivot_.x, 1 - pivot_.y});
}
void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Accept(v, *this, "offsetMin"))
        return;
    // The opposite corner stays put. From offsets -40 and 60 with pivot 0.5, a new minimum of -20
    // gives d = 20, size 80 and position 20, so the maximum is still 20 + 40 = 60.
    Vector2 d = v - OffsetMin();
    Vector2 size = sizeDelta_ - d;
    Vector2 pos = anchoredPosition_ + vec::Mul(d, Vector2{1 - pivot_.x, 1 - pivot_.y});
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Accept(v, *this, "offsetMax"))
        return;
    // The mirror case, where the lower-left corner stays put: from -40 and 60, a maximum of 80
    // gives size 120 and position 20, and the minimum is still 20 - 60 = -40.
    Vector2 d = v - OffsetMax();
    Vector2 size = sizeDelta_ + d;
    Vector2 pos = anchoredPosition_ + vec::Mul(d, pivot_);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners)
        c = GetObject().TransformPoint(c);
    return corners;
}
Vector3 RectTransform::LossyScale() const {
    return GetObject().LossyScale();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Refresh();
    Vector2 d = sizeDelta_;
    float parentSize = vec::Axis(parentRect_.size(), axis);
    // Takes off the part that the anchors already supply: for a size of 500 in a parent 800 wide
    // with anchors 0.25 to 0.75, sizeDelta becomes 500 - 400 = 100.
    vec::SetAxis(d, axis, size - parentSize * (vec::Axis(anchorMax_, axis) - vec::Axis(anchorMin_, axis)));
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    Refresh();
    if (!ui::ValidNumber(inset) || !ui::ValidNumber(size)) {
        // Known to fail at this point; called for its log message.
        Accept({inset, size}, *this, "an inset and size");
        return;
    }
    int axis = edge == RectEdge::Left || edge == RectEdge::Right ? 0 : 1;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    vec::SetAxis(amin, axis, anchor);
    vec::SetAxis(amax, axis, anchor);
    vec::SetAxis(sd, axis, size);
    float p = vec::Axis(pivot_, axis);
    // The pivot's distance from the edge, negative when measured back from the right or top. An
    // inset of 10, size 100 and pivot 0.5 give 60 from the left edge or -60 from the right.
    vec::SetAxis(ap, axis, end ? -inset - size * (1 - p) : inset + size * p);
    bool rectChanged = !(amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_);
    // The fields are assigned together, not through the setters, so children and listeners see one
    // change and no half-applied state.
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    if (rectChanged)
        Changed();
    else
        WriteLocal();
}

// Only the present claimer can release a claim, while a new claim replaces anyone's. The claim is
// just a record: the setters above do not consult it.
void RectTransform::SetDriven(const Component& by, DrivenProperties properties) {
    if (properties == DrivenProperties::None) {
        if (drivenBy_.Get() == &by) {
            drivenBy_.Reset();
            driven_ = DrivenProperties::None;
        }
        return;
    }
    drivenBy_ = Ref<Component>(const_cast<Component*>(&by));
    driven_ = properties;
}

} // namespace host
