#include "platform/Library.h"

#include "formats/Paths.h"

#include <QFile>

#include <dlfcn.h>

// The code stays mapped after the last release: an exception or a string made by the library may outlive it.
Library::Library(const QString& stationPath)
    : handle_(dlopen(QFile::encodeName(RealPath(stationPath)).constData(), RTLD_NOW | RTLD_NODELETE))
{}

Library::~Library()
{
    if (handle_)
        dlclose(handle_);
}

void* Library::Address(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}
