#pragma once
#include <cstdint>
#include <string>

namespace Wendle::Engine {

// What identifies a page in the book: its name, its position and whether reading starts on it.
class IPageInfo {
public:
    virtual ~IPageInfo() = default;
    virtual std::string Name() const = 0;
    virtual int32_t Index() const = 0;
    virtual void SetIndex(int32_t index) = 0;
    virtual bool IsFirstPage() const = 0;
    virtual void SetIsFirstPage(bool isFirst) = 0;
};

} // namespace Wendle::Engine
