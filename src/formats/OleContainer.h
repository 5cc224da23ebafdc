#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The compound document that holds the streams of an Office file: a tree of storages and streams. It knows
// nothing of what the streams mean. This header and its file use no Qt: the container library's headers
// clash with Qt's.

using OleBytes = std::vector<std::uint8_t>;
using OleClassId = std::array<std::uint8_t, 16>;

struct OleEntry {
    std::string name; ///< UTF-8
    int parent = -1;  ///< index of the storage that holds it; -1 for the root
    bool storage = false;
    OleBytes bytes;       ///< a stream's content
    OleClassId classId{}; ///< a storage's
};

struct OleContainer {
    OleClassId rootClassId{};
    /// A storage comes before what it holds.
    std::vector<OleEntry> entries;

    /// The stream of that name in the root, in any letter case; null when there is none.
    OleEntry* RootStream(std::string_view name);
};

/// Reads every stream of a container. False, with the reason in `error`, for anything that is not one whole.
bool ReadOleContainer(const std::uint8_t* data, std::size_t size, OleContainer& container,
                      std::string& error);

/// Where the bytes of a stream lie in a container's file: stream byte n is at sectors[n / sectorSize] +
/// n % sectorSize. So a few bytes of a stream can be written in place.
struct OleStreamPlace {
    std::size_t sectorSize = 0;
    std::vector<std::uint64_t> sectors;
    std::uint64_t size = 0;
};

/// Finds the stream of that name, in any letter case, in the root of a container's file. False when the file
/// holds none or is not one whole.
bool LocateOleStream(const std::uint8_t* data, std::size_t size, std::string_view name,
                     OleStreamPlace& place);

/// The bytes of a container with the same entries in the same order. False when the library fails.
bool WriteOleContainer(const OleContainer& container, OleBytes& file);
