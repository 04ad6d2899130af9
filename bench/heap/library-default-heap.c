// Preloaded into the application by bench/frame-buffer-heap.py: keeps the C library's own mapping
// and trim thresholds, which grow with the buffers freed, in place of those KavoFrameBufferHeap sets,
// so the benchmark can set the two side by side. Other settings pass through.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>

int mallopt(int parameter, int value) {
    if (parameter == M_MMAP_THRESHOLD || parameter == M_TRIM_THRESHOLD) return 1;
    static int (*next)(int, int);
    if (!next) next = (int (*)(int, int))dlsym(RTLD_NEXT, "mallopt");
    return next ? next(parameter, value) : 0;
}
