// The benchmarks' source folder, where the peer scripts they time lie. It is compiled into one
// small support object rather than into every benchmark, so that the benchmarks compile the same
// in every checkout and a compiler cache shares them between clones.
#pragma once

namespace ksxbench {

// The folder bench/ of the checkout this build was made from, without a trailing slash.
const char* benchSourceDir();

} // namespace ksxbench
