#pragma once

#include "contract/Services.h"

#include <map>
#include <memory>

namespace standin {

/// Lends the four request objects.
class ObjectPool : public IObjectPool {
public:
    IHostObject* GetObject(const QString& className) override;
    void ReturnObject(IHostObject* object) override;

    int LentCount() const { return static_cast<int>(lent_.size()); }

private:
    std::map<IHostObject*, std::unique_ptr<IHostObject>> lent_;
};

} // namespace standin
