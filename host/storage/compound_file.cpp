// Compound files through libgsf. Element names are Windows-1252 inside the system and UTF-8 for
// libgsf.
#include "host/storage/storage_tree.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

namespace host::storage_detail {
namespace {

void initialise() {
    static bool done = (gsf_init(), true);
    (void)done;
}

// A stream left in its file. Small reads are served from a window of the stream read ahead, so
// that reading field by field does not go to the file each time; a read of a window or more goes
// straight into the reader's buffer.
class FileStreamSource final : public StreamSource {
public:
    // Takes over the reference to `stream`; `file` stays open while the source exists.
    FileStreamSource(std::shared_ptr<std::FILE> file, GsfInput* stream)
        : m_file(std::move(file)), m_stream(stream), m_size(static_cast<uint64_t>(gsf_input_size(stream))) {}
    ~FileStreamSource() override { g_object_unref(m_stream); }
    FileStreamSource(const FileStreamSource&) = delete;
    FileStreamSource& operator=(const FileStreamSource&) = delete;

    uint64_t size() const override { return m_size; }

    bool read(uint64_t offset, void* buffer, size_t count) override {
        if (count >= kWindow)
            return readAt(offset, buffer, count);
        if (offset < m_windowStart || offset + count > m_windowStart + m_window.size()) {
            m_window.resize(static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset)));
            m_windowStart = offset;
            if (!readAt(offset, m_window.data(), m_window.size())) {
                m_window.clear();
                return false;
            }
        }
        std::memcpy(buffer, m_window.data() + (offset - m_windowStart), count);
        return true;
    }

private:
    static constexpr size_t kWindow = 64 * 1024;

    bool readAt(uint64_t offset, void* buffer, size_t count) {
        return !gsf_input_seek(m_stream, static_cast<gsf_off_t>(offset), G_SEEK_SET) &&
               gsf_input_read(m_stream, count, static_cast<guint8*>(buffer)) != nullptr;
    }

    std::shared_ptr<std::FILE> m_file;
    GsfInput* m_stream;
    uint64_t m_size;
    std::vector<uint8_t> m_window;
    uint64_t m_windowStart = 0;
};

struct Reading {
    std::shared_ptr<std::FILE> file;
    gsf_off_t fileSize;
    bool leaveInFile;
};

// A stream's bytes are blocks of the file, so a stream larger than the file is damage: it is
// refused before anything is allocated. Its bytes are left in the file or read in one piece.
bool readStream(GsfInput* input, Node& node, const Reading& reading) {
    node.isStorage = false;
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > reading.fileSize || static_cast<uint64_t>(size) > kMaxStreamSize)
        return false;
    if (reading.leaveInFile) {
        node.source = std::make_unique<FileStreamSource>(reading.file, GSF_INPUT(g_object_ref(input)));
        return true;
    }
    node.data.resizeForOverwrite(static_cast<uint64_t>(size));
    return node.data.pieces(
        [input](uint8_t* piece, size_t n) { return gsf_input_read(input, n, piece) != nullptr; });
}

bool readStorage(GsfInfile* dir, Node& node, const Reading& reading) {
    node.isStorage = true;
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(dir), node.classId.bytes);
    int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char* utf8 = gsf_infile_name_by_index(dir, i);
        GsfInput* child = gsf_infile_child_by_index(dir, i);
        if (!utf8 || !child) {
            if (child)
                g_object_unref(child);
            return false;
        }
        auto element = std::make_shared<Node>();
        bool ok = gsf_infile_num_children(GSF_INFILE(child)) >= 0
                      ? readStorage(GSF_INFILE(child), *element, reading)
                      : readStream(child, *element, reading);
        g_object_unref(child);
        if (!ok)
            return false;
        node.children[utf8ToCp1252(utf8).value_or("?")] = std::move(element);
    }
    return true;
}

bool writeStorage(GsfOutfile* dir, const Node& node) {
    bool ok = true;
    if (!node.classId.isNull())
        ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(dir), node.classId.bytes);
    for (const auto& [name, child] : node.children) {
        if (!ok)
            break;
        GsfOutput* out = gsf_outfile_new_child(dir, cp1252ToUtf8(name).c_str(), child->isStorage);
        if (!out)
            return false;
        if (child->isStorage)
            ok = writeStorage(GSF_OUTFILE(out), *child);
        else
            ok = child->data.pieces(
                [out](const uint8_t* piece, size_t n) { return gsf_output_write(out, n, piece); });
        ok = gsf_output_close(out) && ok;
        g_object_unref(out);
    }
    return ok;
}

} // namespace

HRESULT readCompoundFile(const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
                         Node& root) {
    initialise();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new_FILE(path.c_str(), file.get(), TRUE);
    if (!input)
        return STG_E_READFAULT;
    GsfInfile* compound = gsf_infile_msole_new(input, &error);
    const Reading reading{file, gsf_input_size(input), leaveInFile};
    g_object_unref(input);
    if (error)
        g_error_free(error);
    if (!compound)
        return STG_E_INVALIDHEADER;
    Node tree;
    bool ok = readStorage(compound, tree, reading);
    g_object_unref(compound);
    if (!ok)
        return STG_E_READFAULT;
    root = std::move(tree);
    return S_OK;
}

int writeCompoundFile(const Node& root, int fd) {
    initialise();
    // The library writes through a stream of its own over a second descriptor of the file, with
    // a large buffer; the streams' bytes go from the tree into it without another copy.
    const int copy = ::dup(fd);
    if (copy < 0)
        return errno;
    std::FILE* f = ::fdopen(copy, "wb");
    if (!f) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    std::setvbuf(f, nullptr, _IOFBF, size_t{1} << 20);
    errno = 0;
    GsfOutput* sink = gsf_output_stdio_new_FILE("compound file", f, TRUE);
    GsfOutfile* file = sink ? gsf_outfile_msole_new(sink) : nullptr;
    bool ok = file && writeStorage(file, root);
    if (file) {
        ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
        g_object_unref(file);
    }
    if (sink) {
        if (!gsf_output_is_closed(sink))
            ok = gsf_output_close(sink) && ok;
        g_object_unref(sink);
    }
    int failure = ok ? 0 : (errno != 0 ? errno : EIO);
    if (std::fflush(f) != 0 && failure == 0)
        failure = errno != 0 ? errno : EIO;
    if (std::fclose(f) != 0 && failure == 0)
        failure = errno != 0 ? errno : EIO;
    return failure;
}

} // namespace host::storage_detail
