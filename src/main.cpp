// The program's entry: the start routine.
#include "app/start_routine.h"

int main(int argc, char **argv)
{
    return app::RunProgram(argc, argv);
}
