// The program's entry point: start-up and wiring of the libraries.
#include <cstdio>

int main()
{
    std::puts("Almanest: the program has no window yet; nothing to start.");
    return 0;
}
