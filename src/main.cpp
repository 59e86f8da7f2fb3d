// The program's entry: the start routine, with the backend the
// workstation's settings choose (entry/backend.h).
#include "app/start_routine.h"
#include "entry/backend.h"
#include "platform/services/services.h"

int main(int argc, char **argv)
{
    platform::KeepFreedMemoryForReuse();
    return app::RunProgram(argc, argv, [] { backend::Choose(app::ShowStartStep); });
}
