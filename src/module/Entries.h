#pragma once

#include <span>

class QWidget;

/// One item that the module adds to the host's menus.
struct Entry {
    const char* name;
    const char* caption;
    int menuId;
    QWidget* (*create)(QWidget* owner);
};

std::span<const Entry> Entries();
