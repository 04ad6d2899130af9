// Starts threads that allocate while all of them live, after the arena measure when the first argument is
// "shared", and prints how many heaps the C library keeps then. A process of its own: the measure holds
// only for a process that had few heaps when it was taken.
#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/App/KavoMallocArenas.hpp"

namespace {

// One element for each arena in what malloc_info writes.
int arenas() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    malloc_info(0, stream);
    std::fclose(stream);
    const std::string info(text, size);
    std::free(text);
    int count = 0;
    for (auto at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1)) ++count;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "shared") vorn::KavoMallocArenas::shareAmongThreads();
    // None of them can take over the heap of one that ended.
    constexpr int threads = 6;
    std::barrier allAllocated(threads);
    std::vector<void*> blocks(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&, i] {
            blocks[i] = std::malloc(4096);
            allAllocated.arrive_and_wait();
        });
    for (auto& thread : running) thread.join();
    for (void* block : blocks) std::free(block);
    std::printf("%d\n", arenas());
    return 0;
}
