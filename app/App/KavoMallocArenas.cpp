/*
 * Sets the C library's arena limit, which holds process-wide.
 */
#include "app/App/KavoMallocArenas.hpp"

#include <malloc.h>

namespace vorn {

void KavoMallocArenas::shareAmongThreads() { mallopt(M_ARENA_MAX, arenaLimit); }

}  // namespace vorn
