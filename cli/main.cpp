// zem: the headless companion of the workstation.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zem info|table|update|date|graph --start FILE ...\n");
        return 2;
    }
    std::fprintf(stderr, "zem: unknown command %s\n", argv[1]);
    return 2;
}
