#include <cstdio>

int main() {
    std::puts("vornkavo: command-line companion of VornKavo for Linux");
    return 0;
}
