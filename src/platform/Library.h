#pragma once

#include <QString>

/// A shared library, loaded for as long as the object lives.
class Library {
public:
    /// Takes a station path; see RealPath.
    explicit Library(const QString& stationPath);
    ~Library();
    Q_DISABLE_COPY_MOVE(Library)

    bool IsLoaded() const { return handle_ != nullptr; }

    /// Null when the library is not loaded or lacks the function.
    template <class Function>
    Function* Find(const char* name) const
    {
        return reinterpret_cast<Function*>(Address(name));
    }

private:
    void* Address(const char* name) const;

    void* handle_;
};
