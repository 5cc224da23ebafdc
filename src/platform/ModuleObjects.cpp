/*
 * Keeps a list of release callbacks and runs them from the newest back, so an object goes before
 * those registered earlier.
 */
#include "platform/ModuleObjects.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& Releases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

} // namespace

void AtModuleRelease(std::function<void()> release)
{
    Releases().push_back(std::move(release));
}

void ReleaseModuleObjects()
{
    while (!Releases().empty()) {
        // Taken off the list before it runs, so a release may register another one, which this
        // loop then runs too.
        const auto release = std::move(Releases().back());
        Releases().pop_back();
        release();
    }
}
