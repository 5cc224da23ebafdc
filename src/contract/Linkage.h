#pragma once

/// Marks a function that a shared library offers by name. Everything else stays hidden.
#define LIBRARY_EXPORT extern "C" __attribute__((visibility("default")))
