// Compound files through libgsf. Element names are Windows-1252 inside the system and UTF-8 for
// libgsf.
#include "host/storage/storage_tree.h"
#include "host/text/cp1252.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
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

// A stream's bytes are blocks of the file, so a stream larger than the file is damage: it is
// refused before anything is allocated. The bytes are then read in one piece.
bool readStream(GsfInput *input, StreamBytes &data, gsf_off_t fileSize) {
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > fileSize || static_cast<uint64_t>(size) > kMaxStreamSize)
        return false;
    data.resize(static_cast<size_t>(size));
    return size == 0 || gsf_input_read(input, static_cast<size_t>(size), data.data()) != nullptr;
}

bool readStorage(GsfInfile *dir, Node &node, gsf_off_t fileSize) {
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

HRESULT readCompoundFile(const std::string &path, std::FILE *file, Node &root) {
    initialise();
    GError *error = nullptr;
    GsfInput *input = gsf_input_stdio_new_FILE(path.c_str(), file, TRUE);
    if (!input)
        return STG_E_READFAULT;
    GsfInfile *compound = gsf_infile_msole_new(input, &error);
    const gsf_off_t fileSize = gsf_input_size(input);
    g_object_unref(input);
    if (error)
        g_error_free(error);
    if (!compound)
        return STG_E_INVALIDHEADER;
    Node tree;
    bool ok = readStorage(compound, tree, fileSize);
    g_object_unref(compound);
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
