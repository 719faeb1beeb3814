// Compound files through libgsf. Element names are Windows-1252 inside the system and UTF-8 for
// libgsf.
#include "host/storage/storage_tree.h"
#include "host/text/cp1252.h"

#include <algorithm>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

namespace host::storage_detail {
namespace {

void initialise() {
    static bool done = (gsf_init(), true);
    (void)done;
}

// `fileSize` bounds what a stream can hold: room for that much is made at once, so that a size
// claimed by a damaged file is never allocated beyond the file's own size.
bool readStream(GsfInput *input, std::vector<uint8_t> &data, size_t fileSize) {
    gsf_off_t size = gsf_input_size(input);
    if (size < 0 || static_cast<uint64_t>(size) > kMaxStreamSize)
        return false;
    constexpr gsf_off_t kPiece = 1 << 20;
    data.clear();
    data.reserve(std::min(static_cast<size_t>(size), fileSize));
    for (gsf_off_t done = 0; done < size;) {
        gsf_off_t n = std::min(kPiece, size - done);
        size_t at = data.size();
        data.resize(at + static_cast<size_t>(n));
        if (!gsf_input_read(input, static_cast<size_t>(n), data.data() + at))
            return false;
        done += n;
    }
    return true;
}

bool readStorage(GsfInfile *dir, Node &node, size_t fileSize) {
    node.isStorage = true;
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(dir), node.classId.bytes);
    int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char *utf8 = gsf_infile_name_by_index(dir, i);
        GsfInput *child = gsf_infile_child_by_index(dir, i);
        if (!utf8 || !child) {
            if (child)
                g_object_unref(child);
            return false;
        }
        auto element = std::make_shared<Node>();
        bool ok = gsf_infile_num_children(GSF_INFILE(child)) >= 0
                      ? readStorage(GSF_INFILE(child), *element, fileSize)
                      : (element->isStorage = false, readStream(child, element->data, fileSize));
        g_object_unref(child);
        if (!ok)
            return false;
        node.children[utf8ToCp1252(utf8).value_or("?")] = std::move(element);
    }
    return true;
}

bool writeStorage(GsfOutfile *dir, const Node &node) {
    bool ok = true;
    if (!node.classId.isNull())
        ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(dir), node.classId.bytes);
    for (const auto &[name, child] : node.children) {
        if (!ok)
            break;
        GsfOutput *out = gsf_outfile_new_child(dir, cp1252ToUtf8(name).c_str(), child->isStorage);
        if (!out)
            return false;
        if (child->isStorage)
            ok = writeStorage(GSF_OUTFILE(out), *child);
        else if (!child->data.empty())
            ok = gsf_output_write(out, child->data.size(), child->data.data());
        ok = gsf_output_close(out) && ok;
        g_object_unref(out);
    }
    return ok;
}

} // namespace

HRESULT readCompoundFile(const std::string &bytes, Node &root) {
    initialise();
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.data()),
                                           static_cast<gsf_off_t>(bytes.size()), FALSE);
    if (!input)
        return STG_E_INSUFFICIENTMEMORY;
    GError *error = nullptr;
    GsfInfile *file = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (error)
        g_error_free(error);
    if (!file)
        return STG_E_INVALIDHEADER;
    Node tree;
    bool ok = readStorage(file, tree, bytes.size());
    g_object_unref(file);
    if (!ok)
        return STG_E_READFAULT;
    root = std::move(tree);
    return S_OK;
}

HRESULT writeCompoundFile(const Node &root, std::string &bytes) {
    initialise();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *file = gsf_outfile_msole_new(sink);
    bool ok = file && writeStorage(file, root);
    if (file) {
        ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
        g_object_unref(file);
    }
    if (!gsf_output_is_closed(sink))
        ok = gsf_output_close(sink) && ok;
    if (ok) {
        const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        bytes.assign(reinterpret_cast<const char *>(data), static_cast<size_t>(gsf_output_size(sink)));
    }
    g_object_unref(sink);
    return ok ? S_OK : STG_E_WRITEFAULT;
}

} // namespace host::storage_detail
