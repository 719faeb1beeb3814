// The orthogonal-array catalogue compiler: reads the readable source of the Taguchi arrays,
// proves every array (each column balanced, every pair of columns orthogonal, one array of each
// design type) and every interaction table entry (the named column is a modular sum of the
// pair's two columns), and writes the run-time catalogue "KSX13TG.DES". Any fault fails the build.
//
//   ksx_tgcat SOURCE OUTPUT
#include "doe/oadesign/oa_catalogue.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ksx_tgcat SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
        return 1;
    }
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::vector<oacat::CatalogueArray> arrays;
    std::string error;
    if (!oacat::mReadCatalogue(text, arrays, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<std::string> faults = oacat::mProveCatalogue(arrays);
    for (const std::string& f : faults)
        std::fprintf(stderr, "%s: %s\n", argv[1], f.c_str());
    if (!faults.empty())
        return 1;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "ksx_tgcat: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
