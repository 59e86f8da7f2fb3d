/*
 * Holds one shared table of function objects, built with the defaults on first use. Services hands
 * out a reference, so a member assigned through it serves every later caller until ResetServices
 * puts the defaults back.
 */
#include "requests/services.h"

#include "charges/send_payment.h"
#include "common/messages.h"

namespace requests {

namespace {

RequestServices programServices()
{
    RequestServices s;
    s.save = [](const charges::RequestSnapshot &snapshot, charges::CommandKind command) {
        // Ports are made anew for each call, so nothing carries over between two saves.
        charges::SavePorts ports;
        return charges::RunSaveCommand(snapshot, command, ports);
    };
    s.sendForPayment = [](const charges::RequestSnapshot &snapshot) {
        charges::SavePorts ports;
        return charges::SendForPayment(snapshot, ports);
    };
    s.scheduleExam = [](const ScheduleHandOver &) { common::NotAvailable(); };
    s.fundDetails = [](const QString &, const QString &) { common::NotAvailable(); };
    s.fundViewing = [] { common::NotAvailable(); };
    return s;
}

RequestServices &services()
{
    static RequestServices s = programServices();
    return s;
}

} // namespace

RequestServices &Services()
{
    return services();
}

void ResetServices()
{
    // Assigns into the existing object, so references obtained earlier from Services stay valid.
    services() = programServices();
}

} // namespace requests
