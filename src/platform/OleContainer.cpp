/*
 * Turns the bytes of a compound document into a flat list of entries and back, with libgsf
 * handling the format itself. Reading walks the storages depth first and appends a storage before
 * its contents, so a parent index points to an earlier place in the list, or is -1 at the root.
 * Writing relies on that order, since a child is created inside a parent that must be open
 * already. Both directions report failure as false; a failed read also gives a reason and may
 * leave part of the entries in the container.
 */
#include "platform/OleContainer.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <algorithm>
#include <memory>

namespace {

// The root counts as depth 0, so up to 32 storages may lie inside one another. The limit bounds
// the recursion of ReadStorage.
constexpr int kMaxDepth = 32;
constexpr gsf_off_t kChunk = 1 << 16;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

/// A damaged file makes the library complain on standard error; our caller reports the failure instead.
void QuietenLibrary()
{
    // The initialiser of a static runs once, so the handlers, which serve the whole process, are
    // installed a single time.
    static const bool quiet = [] {
        const auto ignore = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, ignore, nullptr);
        return true;
    }();
    (void)quiet;
}

class Reader {
public:
    Reader(std::size_t fileSize, OleContainer& container) : fileSize_(fileSize), container_(container) {}

    bool ReadStorage(GsfInfile* storage, int parent, int depth)
    {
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
            // libgsf hands out the streams of a compound document as GsfInfile objects too. A
            // child count of -1 tells them from storages; an empty storage has 0.
            entry.storage = childStorage && gsf_infile_num_children(childStorage) >= 0;
            if (entry.storage) {
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.get()), entry.classId.data());
                container_.entries.push_back(std::move(entry));
                // The parent is passed as an index, not a pointer, because the recursion grows the
                // vector and may move its elements.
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
        const gsf_off_t size = gsf_input_size(stream);
        // A stream cannot hold more than the file: a larger size is a corrupt directory.
        if (size < 0 || std::uint64_t(size) > fileSize_)
            return Fail("a stream is larger than the file");
        bytes.resize(std::size_t(size));
        // Reads in pieces of 64 KB: a stream of 150000 bytes takes 65536, 65536 and 18928. An
        // empty stream skips the loop.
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
    // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [&](char a, char b) { return upper(a) == upper(b); });
}

} // namespace

OleEntry* OleContainer::RootStream(std::string_view name)
{
    // The pointer leads into `entries`, so it holds only until that list changes. Storages and
    // nested streams of the same name are passed over.
    for (OleEntry& entry : entries)
        if (entry.parent < 0 && !entry.storage && SameName(entry.name, name))
            return &entry;
    return nullptr;
}

bool ReadOleContainer(const std::uint8_t* data, std::size_t size, OleContainer& container, std::string& error)
{
    QuietenLibrary();
    container = {};
    // The input reads the caller's buffer in place, and `false` tells it not to free that buffer,
    // so `data` must stay valid until this function returns.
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

    Reader reader(size, container);
    if (!reader.ReadStorage(root.get(), -1, 0)) {
        error = reader.error;
        return false;
    }
    return true;
}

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
        // The slots of streams stay empty, so a parent that is a stream, or that does not come
        // before its child, makes the write fail.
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
            // An empty stream exists by its entry alone; there is nothing to write.
            written =
                entry.bytes.empty() || gsf_output_write(child.get(), entry.bytes.size(), entry.bytes.data());
            // The close stands first in the condition so that it runs even after a failed write.
            written = gsf_output_close(child.get()) && written;
        }
    }
    // A storage has a higher index than its parent, so going backwards closes the inner ones
    // first.
    for (auto storage = storages.rbegin(); storage != storages.rend(); ++storage)
        if (*storage)
            written = gsf_output_close(storage->get()) && written;
    // The root closes last: libgsf then completes the directory and the allocation tables, without
    // which the sink holds no whole document.
    written = gsf_output_close(GSF_OUTPUT(root.get())) && written;
    if (!written)
        return false;

    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (size < 0 || (size > 0 && !bytes))
        return false;
    // `file` changes only here, so a failed write leaves the caller's bytes as they were.
    file.assign(bytes, bytes + size);
    return true;
}
