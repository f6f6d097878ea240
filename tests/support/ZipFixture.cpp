// Zip archives made in a test.
#include "support/ZipFixture.h"

#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

namespace almanest::test {

namespace {

// Builds archives with libzip: a new archive replaces any existing file, entries are added from
// memory buffers, and closing writes the result. The buffers are read only at closing, so they
// must live until then. Failures while adding or closing go through one helper that discards the
// archive and throws.
zip_t* NewArchive(const std::filesystem::path& file)
{
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create the zip file " + file.string());
    }
    return archive;
}

[[noreturn]] void Fail(zip_t* archive, const std::string& what)
{
    // The error text belongs to the archive, so it is copied before the discard frees it.
    const std::string reason = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error(reason);
}

} // namespace

void WriteZeroFilledZip(const std::filesystem::path& file, int entryCount, std::size_t bytesEach)
{
    const std::string zeros(bytesEach, '\0'); // every entry reads the same buffer when the archive is closed
    zip_t* archive = NewArchive(file);
    for (int i = 0; i < entryCount; ++i) {
        const std::string name = "Plugins/Weather/zeros" + std::to_string(i) + ".ini";
        // The final 0 leaves the buffer's ownership here; libzip must not free memory held by the
        // string.
        zip_source_t* source = zip_source_buffer(archive, zeros.data(), zeros.size(), 0);
        const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, 0);
        if (index < 0) {
            // A successful add hands the source to the archive; after a failed one it is still
            // ours to free. Null is accepted.
            zip_source_free(source);
            Fail(archive, "cannot add " + name);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    // A failed close leaves the archive open, so the helper can still read its error and discard
    // it.
    if (zip_close(archive) != 0) {
        Fail(archive, "cannot write the zip file " + file.string());
    }
}

void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries)
{
    zip_t* archive = NewArchive(file);
    const auto fail = [&](const std::string& what) { Fail(archive, what); };
    for (const ZipEntry& entry : entries) {
        if (entry.kind == ZipEntry::Folder) {
            // The raw flag makes libzip take the name's bytes as they are, without guessing an
            // encoding.
            if (zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW) < 0) {
                fail("cannot add the folder " + entry.name);
            }
            continue;
        }
        // The archive reads the data when it is closed; the entries outlive that.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0) {
            zip_source_free(source);
            fail("cannot add " + entry.name);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        if (entry.kind == ZipEntry::SymbolicLink) {
            // Unix mode bits sit in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF,
            // stored as 0xA1FF0000. This marks the entry as a link, with its data as the target.
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    if (zip_close(archive) != 0) {
        fail("cannot write the zip file " + file.string());
    }
}

} // namespace almanest::test
