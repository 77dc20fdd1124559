// plugIn: puts a new double or real part into a services slot and hands back the pointer a test steers and
// reads it through; the services keep ownership.
#pragma once

#include <memory>
#include <utility>

namespace testsupport {

template <typename T, typename Slot, typename... Args>
T* plugIn(std::unique_ptr<Slot>& slot, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    slot = std::move(owned);
    return raw;
}

}  // namespace testsupport
