#pragma once

#include <functional>

// State that all forms share. None of it is made by a static initialiser or freed by a static destructor,
// which would run without a QApplication.

/// Has `release` called by the next ReleaseModuleObjects.
void AtModuleRelease(std::function<void()> release);

/// Frees every module-wide object, the last one made first.
void ReleaseModuleObjects();

/// The module's one object of type T, made on first use.
template <class T>
T& ModuleObject()
{
    static T* object = nullptr;
    if (!object) {
        object = new T();
        AtModuleRelease([] {
            delete object;
            object = nullptr;
        });
    }
    return *object;
}
