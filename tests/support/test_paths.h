// Where a test finds the tests' source folder (golden files, fixtures, certified sets) and the
// program itself. Both are compiled into one small support library of the build rather than into
// every test source, so that the test sources compile the same in every checkout and a compiler
// cache shares them between clones.
#pragma once

namespace ksxtest {

// The tests' source folder (.../tests), without a trailing slash.
const char* testSourceDir();
// The program `ksx13` of this build, or "" when the build has none.
const char* programPath();
// The folder of the sample add-in library KSX13BDR.so.
const char* sampleAddInFolder();

} // namespace ksxtest
