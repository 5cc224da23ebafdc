/*
 * Reads a compound document into a flat list of entries, writes such a list back, and finds where
 * a stream's bytes lie in the file. Reading and writing go through libgsf, with the tree kept as
 * parent indexes into the list. Locating does not use the library: FileLayout follows the file's
 * own sector tables, because it needs offsets and not contents.
 */
#include "formats/OleContainer.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int kMaxDepth = 32;
// Streams are read in pieces of at most 64 KiB: 150000 bytes take reads of 65536, 65536 and 18928.
constexpr gsf_off_t kChunk = 1 << 16;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

/// A damaged file makes the library complain on standard error; our caller reports the failure instead.
void QuietenLibrary()
{
    // The initializer of a static runs once, so repeated reads do not pile up handlers.
    static const bool quiet = [] {
        const auto ignore = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, ignore, nullptr);
        return true;
    }();
    (void)quiet;
}

// Walks the storages depth first and appends each one before its children. A parent's index is
// therefore always lower than its child's, which WriteOleContainer relies on. After a failure,
// error holds the reason and the container keeps the entries read so far.
class Reader {
public:
    Reader(std::size_t fileSize, OleContainer& container) : fileSize_(fileSize), container_(container) {}

    bool ReadStorage(GsfInfile* storage, int parent, int depth)
    {
        // Bounds the recursion, whose depth the file decides. The root's own call has depth 0.
        if (depth > kMaxDepth)
            return Fail("the storages nest too deep");
        const int count = gsf_infile_num_children(storage);
        for (int i = 0; i < count; ++i) {
            const char* name = gsf_infile_name_by_index(storage, i);
            const Ref<GsfInput> child(gsf_infile_child_by_index(storage, i));
            if (!name || !child)
                return Fail("an entry cannot be opened");
            // Every entry takes at least one directory slot of the file.
            if (container_.entries.size() * 128 > fileSize_)
                return Fail("more entries than the file can hold");

            OleEntry entry{.name = name, .parent = parent};
            GsfInfile* childStorage = GSF_IS_INFILE(child.get()) ? GSF_INFILE(child.get()) : nullptr;
            // The library gives streams the infile type too and reports -1 children for them, so
            // the type alone does not tell a storage. An empty storage has 0 children and still
            // counts.
            entry.storage = childStorage && gsf_infile_num_children(childStorage) >= 0;
            if (entry.storage) {
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.get()), entry.classId.data());
                container_.entries.push_back(std::move(entry));
                // The new entry's index is passed on, not a reference to it, because the recursion
                // appends to the same vector and may move its elements.
                if (!ReadStorage(childStorage, int(container_.entries.size()) - 1, depth + 1))
                    return false;
            } else {
                if (!ReadStream(child.get(), entry.bytes))
                    return false;
                container_.entries.push_back(std::move(entry));
            }
        }
        return true;
    }

    std::string error;

private:
    bool ReadStream(GsfInput* stream, OleBytes& bytes)
    {
        // The size is checked before the resize, so a corrupt directory cannot ask for a huge
        // allocation.
        const gsf_off_t size = gsf_input_size(stream);
        // A stream cannot hold more than the file: a larger size is a corrupt directory.
        if (size < 0 || std::uint64_t(size) > fileSize_)
            return Fail("a stream is larger than the file");
        bytes.resize(std::size_t(size));
        for (gsf_off_t done = 0; done < size;) {
            const gsf_off_t piece = std::min(kChunk, size - done);
            if (!gsf_input_read(stream, std::size_t(piece), bytes.data() + done))
                return Fail("a stream ends early");
            done += piece;
        }
        return true;
    }

    bool Fail(const char* reason)
    {
        error = reason;
        return false;
    }

    std::size_t fileSize_;
    OleContainer& container_;
};

/// Names in a compound document compare without regard to letter case: writers differ in how they spell one.
bool SameName(std::string_view one, std::string_view other)
{
    // Folds ASCII letters only, independent of the locale; other bytes have to be equal as they
    // are.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [&](char a, char b) { return upper(a) == upper(b); });
}

// The file's own layout, for finding where a stream lies.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
// Marks an absent link in the directory. It is also what U32 returns past the end of the file, so
// a read that runs out looks like a missing link.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatSectors = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint8_t kStreamEntry = 2;

/// Checked little-endian reads of a container's file, by sector.
class FileLayout {
public:
    FileLayout(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The order matters: the sector sizes come first, the FAT needs them, the chain of mini FAT
    // sectors needs the FAT, and ReadMiniFat needs that chain.
    bool Read()
    {
        if (size_ < kHeaderSize)
            return false;
        const unsigned shift = U16(30);
        const unsigned miniShift = U16(32);
        // At least 128 bytes a sector means at least one whole directory entry in each, so
        // FindStream never divides by zero. A mini sector smaller than a sector does the same for
        // the division in Place.
        if (shift < 7 || shift > 16 || miniShift >= shift)
            return false;
        sectorSize_ = std::size_t(1) << shift;
        miniSectorSize_ = std::size_t(1) << miniShift;
        miniCutoff_ = U32(56);
        return ReadFat() && Chain(U32(60), fat_, miniFatSectors_) && ReadMiniFat();
    }

    /// The root's stream of that name: where it starts and how long it is.
    bool FindStream(std::string_view name, std::uint32_t& start, std::uint64_t& length)
    {
        std::vector<std::uint32_t> directory;
        if (!Chain(U32(48), fat_, directory))
            return false;
        // Turns an entry's number into its file offset. With sectors of 512 bytes, 4 entries fit
        // in each, so entry 6 is slot 2 of the chain's second sector, 256 bytes into it.
        const auto entry = [&](std::uint32_t index) -> std::optional<std::size_t> {
            const std::size_t perSector = sectorSize_ / kEntrySize;
            if (index / perSector >= directory.size())
                return std::nullopt;
            return SectorOffset(directory[index / perSector]) + index % perSector * kEntrySize;
        };
        const std::optional<std::size_t> root = entry(0);
        if (!root)
            return false;
        // The root entry's start field points at the mini stream, the ordinary chain that holds
        // all mini sectors. Place needs it for short streams, so FindStream has to run before
        // Place.
        rootStart_ = U32(*root + 116);
        // The root's children form a tree of siblings; each is visited once at most.
        std::vector<std::uint32_t> pending{U32(*root + 76)};
        // The limit on visits ends the loop when damaged sibling links lead back to earlier
        // entries. Absent links count as visits too.
        for (std::size_t visited = 0; !pending.empty() && visited <= directory.size() * 128; ++visited) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            const std::optional<std::size_t> at = index == kNoEntry ? std::nullopt : entry(index);
            if (!at)
                continue;
            // Chain has checked that the directory's sectors lie in the file, so this byte can be
            // read directly. Only sibling links are followed below, never the children of a
            // storage, so a stream of the same name deeper down is not found.
            if (data_[*at + 66] == kStreamEntry && NameAt(*at) == Upper(name)) {
                start = U32(*at + 116);
                length = U32(*at + 120);
                return true;
            }
            pending.push_back(U32(*at + 68));
            pending.push_back(U32(*at + 72));
        }
        return false;
    }

    // Fills place with the file offset of each sector of the stream, in order. The length picks
    // the table: from the cutoff on, the stream has sectors of its own; below it, its mini sectors
    // lie inside the root's mini stream and need two lookups. Needs Read and FindStream to have
    // succeeded.
    bool Place(std::uint32_t start, std::uint64_t length, OleStreamPlace& place)
    {
        place.size = length;
        std::vector<std::uint32_t> chain;
        if (length >= miniCutoff_) {
            place.sectorSize = sectorSize_;
            if (!Chain(start, fat_, chain))
                return false;
            for (std::uint32_t sector : chain)
                place.sectors.push_back(SectorOffset(sector));
        } else {
            place.sectorSize = miniSectorSize_;
            std::vector<std::uint32_t> miniStream;
            if (!Chain(start, miniFat_, chain) || !Chain(rootStart_, fat_, miniStream))
                return false;
            const std::size_t perSector = sectorSize_ / miniSectorSize_;
            // With sectors of 512 and mini sectors of 64 bytes, 8 fit in each: mini sector 11 is
            // number 3 in the mini stream's second sector, 192 bytes into it.
            for (std::uint32_t mini : chain) {
                if (mini / perSector >= miniStream.size())
                    return false;
                place.sectors.push_back(SectorOffset(miniStream[mini / perSector]) +
                                        mini % perSector * miniSectorSize_);
            }
        }
        // Rounds up: 5000 bytes in sectors of 512 need 10. A longer chain is accepted, so
        // place.size and not the number of sectors tells where the stream ends.
        if (place.sectors.size() < (length + place.sectorSize - 1) / place.sectorSize)
            return false;
        for (std::uint64_t offset : place.sectors)
            if (offset + place.sectorSize > size_)
                return false;
        return true;
    }

private:
    bool ReadFat()
    {
        std::vector<std::uint32_t> fatSectors;
        // The header has room for 109 FAT sector numbers; unused slots hold a value that is not
        // below kEndOfChain and are skipped.
        for (std::size_t i = 0; i < kHeaderFatSectors; ++i)
            if (const std::uint32_t sector = U32(76 + 4 * i); sector < kEndOfChain)
                fatSectors.push_back(sector);
        // Further FAT sectors are listed in a chain of sectors whose last entry names the next.
        const std::size_t perSector = sectorSize_ / 4;
        std::uint32_t next = U32(68);
        // A chain with more links than the file has sectors must run in a circle.
        for (std::size_t count = 0; next < kEndOfChain; ++count) {
            if (count > size_ / sectorSize_ || !InFile(next))
                return false;
            const std::size_t at = SectorOffset(next);
            for (std::size_t i = 0; i + 1 < perSector; ++i)
                if (const std::uint32_t sector = U32(at + 4 * i); sector < kEndOfChain)
                    fatSectors.push_back(sector);
            next = U32(at + 4 * (perSector - 1));
        }
        // The FAT sectors are joined in order, so that an index into fat_ is a sector number. With
        // 128 entries to a sector, sector 300 is entry 44 of the third one.
        for (std::uint32_t sector : fatSectors) {
            if (!InFile(sector))
                return false;
            for (std::size_t i = 0; i < perSector; ++i)
                fat_.push_back(U32(SectorOffset(sector) + 4 * i));
        }
        return true;
    }

    bool ReadMiniFat()
    {
        // Chain has already checked these sectors against the file.
        for (std::uint32_t sector : miniFatSectors_)
            for (std::size_t i = 0; i < sectorSize_ / 4; ++i)
                miniFat_.push_back(U32(SectorOffset(sector) + 4 * i));
        return true;
    }

    /// The sectors of a chain in order; false for one that leaves the table or runs in a circle.
    bool Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
               std::vector<std::uint32_t>& chain)
    {
        // The chain must come in empty, since its length serves to detect circles: without a
        // repeat it cannot outgrow its table. Only numbers from the FAT are file sectors, so
        // InFile is not asked about mini sectors; Place checks their offsets at the end.
        for (std::uint32_t sector = start; sector != kEndOfChain; sector = table[sector]) {
            if (sector >= table.size() || chain.size() >= table.size() ||
                (&table == &fat_ && !InFile(sector)))
                return false;
            chain.push_back(sector);
        }
        return true;
    }

    bool InFile(std::uint32_t sector) const { return SectorOffset(sector) + sectorSize_ <= size_; }
    // Numbers count from the end of the header: with sectors of 512 bytes, sector 0 starts at 512
    // and sector 3 at 2048.
    std::size_t SectorOffset(std::uint32_t sector) const
    {
        return kHeaderSize + std::size_t(sector) * sectorSize_;
    }

    // The name's length field counts bytes, two for each character, and is capped at the 64 that
    // the field can hold. The result is in upper case, so it has to be compared with an upper-case
    // name.
    std::string NameAt(std::size_t at) const
    {
        const std::size_t bytes = std::min<std::size_t>(U16(at + 64), 64);
        std::string name;
        for (std::size_t i = 0; i + 1 < bytes; i += 2) {
            const unsigned character = U16(at + i);
            if (character == 0)
                break;
            // Stream names of workbooks are ASCII; any other character only has to differ from them.
            name += character < 0x80 ? Upper(char(character)) : '\x7f';
        }
        return name;
    }

    static char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
    static std::string Upper(std::string_view text)
    {
        std::string upper(text);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return Upper(c); });
        return upper;
    }

    unsigned U16(std::size_t at) const
    {
        return at + 2 <= size_ ? unsigned(data_[at] | data_[at + 1] << 8) : 0;
    }
    std::uint32_t U32(std::size_t at) const
    {
        return at + 4 <= size_ ? std::uint32_t(U16(at)) | std::uint32_t(U16(at + 2)) << 16 : kNoEntry;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t sectorSize_ = 0;
    std::size_t miniSectorSize_ = 0;
    std::uint32_t miniCutoff_ = 0;
    // Set by FindStream; until then it stands for an empty chain.
    std::uint32_t rootStart_ = kEndOfChain;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFatSectors_;
    // Indexed by mini sector number; each value is the next mini sector of the same stream.
    std::vector<std::uint32_t> miniFat_;
};

} // namespace

// The pointer leads into entries, so it is valid only until that vector grows or is replaced. Null
// when the root has no such stream; a storage of that name does not count.
OleEntry* OleContainer::RootStream(std::string_view name)
{
    for (OleEntry& entry : entries)
        if (entry.parent < 0 && !entry.storage && SameName(entry.name, name))
            return &entry;
    return nullptr;
}

bool ReadOleContainer(const std::uint8_t* data, std::size_t size, OleContainer& container, std::string& error)
{
    QuietenLibrary();
    container = {};
    // The last argument leaves the memory with the caller; data has to stay valid until the
    // reading is done.
    const Ref<GsfInput> input(gsf_input_memory_new(data, gsf_off_t(size), false));
    GError* gerror = nullptr;
    const Ref<GsfInfile> root(gsf_infile_msole_new(input.get(), &gerror));
    if (!root) {
        error = gerror && gerror->message ? gerror->message : "not a compound document";
        if (gerror)
            g_error_free(gerror);
        return false;
    }
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(root.get()), container.rootClassId.data());

    // Entries directly under the root get the parent -1.
    Reader reader(size, container);
    if (!reader.ReadStorage(root.get(), -1, 0)) {
        error = reader.error;
        return false;
    }
    return true;
}

// Needs each parent listed before its children, as Reader leaves them. The output is assigned only
// after everything has been written and closed, so a failure leaves it as it was.
bool WriteOleContainer(const OleContainer& container, OleBytes& file)
{
    const Ref<GsfOutput> sink(gsf_output_memory_new());
    const Ref<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
    if (!root)
        return false;
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root.get()), container.rootClassId.data());

    // Storages stay open until all that they hold is written, and close last first.
    std::vector<Ref<GsfOutput>> storages(container.entries.size());
    bool written = true;
    for (std::size_t i = 0; i < container.entries.size() && written; ++i) {
        const OleEntry& entry = container.entries[i];
        // The index is compared before it is used. A stream never fills its slot in storages, so
        // an entry that names a stream as its parent is refused as well.
        const bool parentOpen = entry.parent < 0 || (std::size_t(entry.parent) < i && storages[entry.parent]);
        if (!parentOpen)
            return false;
        GsfOutfile* parent = entry.parent < 0 ? root.get() : GSF_OUTFILE(storages[entry.parent].get());
        Ref<GsfOutput> child(gsf_outfile_new_child(parent, entry.name.c_str(), entry.storage));
        if (!child)
            return false;
        if (entry.storage) {
            gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child.get()), entry.classId.data());
            storages[i] = std::move(child);
        } else {
            written =
                entry.bytes.empty() || gsf_output_write(child.get(), entry.bytes.size(), entry.bytes.data());
            // The close comes first in the expression so that it also happens after a failed
            // write.
            written = gsf_output_close(child.get()) && written;
        }
    }
    // Parents have lower indexes than their children, so going backwards closes every child before
    // its parent.
    for (auto storage = storages.rbegin(); storage != storages.rend(); ++storage)
        if (*storage)
            written = gsf_output_close(storage->get()) && written;
    // Closing the root writes the directory and the sector tables to the sink, so the size and
    // bytes may be taken only after this.
    written = gsf_output_close(GSF_OUTPUT(root.get())) && written;
    if (!written)
        return false;

    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (size < 0 || (size > 0 && !bytes))
        return false;
    file.assign(bytes, bytes + size);
    return true;
}

bool LocateOleStream(const std::uint8_t* data, std::size_t size, std::string_view name, OleStreamPlace& place)
{
    place = {};
    FileLayout layout(data, size);
    std::uint32_t start = 0;
    std::uint64_t length = 0;
    // Each step uses what the one before it stored in layout, and the first failure ends the
    // search. After a failure, place may be partly filled.
    return layout.Read() && layout.FindStream(name, start, length) && layout.Place(start, length, place);
}
