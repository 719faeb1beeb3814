// Where a test finds the tests' source folder (golden files, fixtures, certified sets) and the
// program itself, and where it writes the pictures it draws. The paths are compiled into one small
// support library of the build rather than into every test source, so that the test sources
// compile the same in every checkout and a compiler cache shares them between clones.
#pragma once
#include <string>

namespace ksxtest {

// The tests' source folder (.../tests), without a trailing slash.
const char* testSourceDir();
// The program `ksx13` of this build, or "" when the build has none.
const char* programPath();
// The folder of the sample add-in library KSX13BDR.so.
const char* sampleAddInFolder();
// The path of the picture file `name` in the build's folder of the pictures the tests draw, to be
// looked at (tests/pictures of the build folder, made when first needed): never the checkout or
// the folder the test runs in.
std::string picturePath(const std::string& name);

} // namespace ksxtest
