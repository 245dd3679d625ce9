// Entry of the desktop program. The window system is not built yet: until
// it is, the program says so and stops.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "vorlin: the window system is not available in this build yet\n");
    return 1;
}
