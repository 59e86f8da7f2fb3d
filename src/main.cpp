// The program's entry: it chooses the backend, then runs the start routine.
#include "app/start_routine.h"
#include "components/currentuser.h"
#include "server/connection/embedded_connection.h"

#include <memory>

int main(int argc, char **argv)
{
    // The program works on the embedded server of the user's data folder.
    KESTRA_User::clsCurrentUser::SetConnectionFactory(
        [] { return std::make_shared<server::EmbeddedConnection>(); });
    return app::RunProgram(argc, argv);
}
