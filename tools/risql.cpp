#include <cstdio>

int main()
{
    std::fputs("risql: not built yet\n", stderr);
    return 1;
}
