#pragma once

#include "contract/Services.h"

#include <cstdint>
#include <map>
#include <memory>

namespace standin {

/// Lends the four request objects.
class ObjectPool : public IObjectPool {
public:
    IHostObject* GetObject(const QString& className) override;
    void ReturnObject(IHostObject* object) override;

    int LentCount() const { return static_cast<int>(lent_.size()); }
    /// How much the answer readers that it lent have read: one for each field read and each move to a row.
    /// An answer read once costs in proportion to its size, whatever the machine's load.
    std::int64_t Reads() const { return reads_; }

private:
    std::map<IHostObject*, std::unique_ptr<IHostObject>> lent_;
    std::int64_t reads_ = 0;
};

} // namespace standin
