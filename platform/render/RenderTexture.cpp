/*
 * Keeps render textures as entries in a table of the current runtime, reached through handles of
 * slot and generation. Make picks or adds an entry and returns its handle; Release ends the
 * generation, which cuts off all copies of that handle at once. Size, format and clear queries
 * throw on a stale handle, while IsAlive, IsCreated, BlitSource, Release, LoseContents and Blit
 * tolerate one. Slots are never removed from the table, so an index stays valid while the
 * runtime's table exists.
 */
#include "render/RenderTexture.hpp"
#include "store/RuntimeValue.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace host {

namespace {

// Every generation is new to the process, so that a handle kept from an earlier runtime (whose table went
// with it) never reads as a texture of a later one.
uint32_t NextGeneration() {
    // Counting starts at 1, leaving 0 to the default handle.
    static std::atomic<uint32_t> next{1};
    return next++;
}

// An entry is live, pooled or free. alive and pooled are never both true: Make sets the first and
// clears the second, and Release does the opposite for a temporary texture.
struct Entry {
    uint32_t generation = NextGeneration();
    bool alive = false;
    bool temporary = false;
    bool pooled = false; // a released temporary whose slot may be handed out again
    int width = 0, height = 0, depth = 0;
    std::string format = "Default";
    bool created = true;
    std::shared_ptr<const Texture2D> blitSource; // held until the contents are replaced, lost or released
    Color content{};
    int clears = 0, depthClears = 0;
};

// The current runtime's render textures.
std::vector<Entry>& Table() {
    static const RuntimeValue<std::vector<Entry>> table;
    return table.Value();
}

// The bound is tested before the entry is read, and an empty handle fails there because its slot
// is UINT32_MAX. The reference returned lasts only until the table next grows.
const Entry& Checked(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot >= t.size() || !t[slot].alive || t[slot].generation != generation)
        throw StaleRenderTextureError(slot == UINT32_MAX ? "The render texture handle is empty."
                                                         : "The render texture has been released.");
    return t[slot];
}

int ClampSide(int side) {
    return std::clamp(side, 1, RenderTexture::MaxSide);
}

} // namespace

int RenderTexture::RoundSide(float pixels) {
    // The range is settled before the cast, since converting NaN or a float too large for int is
    // undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(pixels) || pixels < 1)
        return 1;
    if (pixels >= MaxSide)
        return MaxSide;
    return ClampSide(static_cast<int>(std::nearbyint(pixels)));
}

RenderTexture RenderTexture::Make(int width, int height, int depthBits, bool temporary) {
    auto& t = Table();
    // Clamping comes before the pool search because entries store clamped sizes: a request for
    // width 0 must match a pooled width of 1.
    width = ClampSide(width);
    height = ClampSide(height);
    uint32_t slot = UINT32_MAX;
    // Only temporary requests look in the pool, and size and depth must match exactly.
    if (temporary) {
        for (uint32_t i = 0; i < t.size(); ++i)
            if (t[i].pooled && t[i].width == width && t[i].height == height && t[i].depth == depthBits) {
                slot = i;
                break;
            }
    }
    // Pooled slots are skipped here, so they stay reserved for temporary textures of their size.
    // After a 256 by 256 temporary is released, Create(256, 256) takes another slot.
    if (slot == UINT32_MAX) {
        for (uint32_t i = 0; i < t.size(); ++i)
            if (!t[i].alive && !t[i].pooled) {
                slot = i;
                break;
            }
    }
    if (slot == UINT32_MAX) {
        slot = static_cast<uint32_t>(t.size());
        t.emplace_back();
    }
    // The reference is taken after the table may have grown, as growth can move the entries.
    Entry& e = t[slot];
    e.alive = true;
    e.pooled = false;
    e.temporary = temporary;
    e.width = width;
    e.height = height;
    e.depth = depthBits;
    e.created = true;
    e.blitSource.reset();
    e.content = {};
    e.clears = e.depthClears = 0;
    // No new generation is needed here: a fresh entry got one when it was built, and a reused one
    // when it was released.
    return RenderTexture(slot, e.generation);
}

RenderTexture RenderTexture::Create(int width, int height, int depthBits) {
    return Make(width, height, depthBits, false);
}
RenderTexture RenderTexture::GetTemporary(int width, int height, int depthBits) {
    return Make(width, height, depthBits, true);
}

void RenderTexture::ReleaseTemporary(RenderTexture& texture) {
    // Acts the same on a texture from Create, which is then freed instead of pooled. The caller's
    // handle keeps its numbers but no longer matches the entry.
    texture.Release();
}

void RenderTexture::Release() {
    if (!IsAlive())
        return;
    Entry& e = Table()[slot_];
    e.alive = false;
    // A temporary slot waits in the pool; another becomes free for a texture of whatever size.
    e.pooled = e.temporary;
    // Dropping the picture now keeps a pooled slot from holding it in memory.
    e.blitSource.reset();
    e.generation = NextGeneration();
}

bool RenderTexture::IsAlive() const {
    auto& t = Table();
    // The generation test rejects old handles after the slot has been handed out again.
    return slot_ < t.size() && t[slot_].alive && t[slot_].generation == generation_;
}
bool RenderTexture::IsTemporary() const {
    return Checked(slot_, generation_).temporary;
}
int RenderTexture::Width() const {
    return Checked(slot_, generation_).width;
}
int RenderTexture::Height() const {
    return Checked(slot_, generation_).height;
}
int RenderTexture::DepthBits() const {
    return Checked(slot_, generation_).depth;
}
const std::string& RenderTexture::ColorFormat() const {
    return Checked(slot_, generation_).format;
}

bool RenderTexture::IsCreated() const {
    return IsAlive() && Table()[slot_].created;
}
void RenderTexture::LoseContents() {
    if (!IsAlive())
        return;
    // The size, the recorded colour and the clear counts survive; only the created mark and the
    // picture go.
    Entry& e = Table()[slot_];
    e.created = false;
    e.blitSource.reset();
}
void RenderTexture::Blit(const std::shared_ptr<const Texture2D>& source, const RenderTexture& destination) {
    if (!source || !destination.IsAlive())
        return;
    Entry& e = Table()[destination.slot_];
    e.created = true;
    // Shares the picture instead of copying pixels, so its size need not match the destination's.
    e.blitSource = source;
}
std::shared_ptr<const Texture2D> RenderTexture::BlitSource() const {
    return IsAlive() ? Table()[slot_].blitSource : nullptr;
}
void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color) {
    // Called for its exception alone, before the entry is changed.
    Checked(slot_, generation_);
    Entry& e = Table()[slot_];
    if (clearColor) {
        e.content = color;
        ++e.clears;
    }
    if (clearDepth)
        ++e.depthClears;
}
Color RenderTexture::ContentColor() const {
    return Checked(slot_, generation_).content;
}
int RenderTexture::ClearCount() const {
    return Checked(slot_, generation_).clears;
}
int RenderTexture::DepthClearCount() const {
    return Checked(slot_, generation_).depthClears;
}

// Walks the whole table, counting live textures of both kinds.
int RenderTexture::LiveCount() {
    auto& t = Table();
    return static_cast<int>(std::count_if(t.begin(), t.end(), [](const Entry& e) { return e.alive; }));
}
int RenderTexture::PooledCount() {
    // Reusing a pooled slot lowers this count and raises LiveCount.
    auto& t = Table();
    return static_cast<int>(std::count_if(t.begin(), t.end(), [](const Entry& e) { return e.pooled; }));
}

} // namespace host
