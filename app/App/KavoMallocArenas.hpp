#pragma once

namespace vorn {

// The C library gives each thread that allocates while another holds the heap a heap of its own,
// up to eight a core, and keeps every one for the process's life. Few of this process's threads
// allocate at the same time, and those that do allocate little, so they share one heap beside the
// main thread's.
struct KavoMallocArenas {
    static constexpr int arenaLimit = 2;

    // Before the process starts its first thread.
    static void shareAmongThreads();
};

}  // namespace vorn
