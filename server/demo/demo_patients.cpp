// Demo patients: a master file of plausible names (some with apostrophes, as
// the windows must cope with them), current and discharged admissions in rooms
// of every class, and out-patient registrations.
//
// Admission numbers are all digits; registration numbers end in letters, so
// both tests the program uses (all-numeric, last character a digit) tell them
// apart.

#include "server/demo/demo_people.h"

#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QDate>
#include <QStringList>

#include <random>

namespace server::demo {

namespace {

// Serves for surnames and middle names alike. Names with an apostrophe or a space are cleaned
// before they go into an e-mail address. Adding a name to this or another list below changes what
// the generator picks for the patients.
const char *const LastNames[] = {
    "Santos",     "Reyes",     "Cruz",        "Bautista", "Ocampo",    "Garcia",   "Mendoza",  "Torres",
    "Villanueva", "Ramos",     "Aquino",      "Castillo", "Flores",    "Rivera",   "Gonzales", "Lopez",
    "Perez",      "Navarro",   "Dizon",       "Tan",      "Lim",       "Go",       "Uy",       "Chua",
    "Sy",         "Fernandez", "Morales",     "Salazar",  "Domingo",   "Pascual",  "O'Neil",   "O'Brien",
    "D'Souza",    "McArthur",  "Del Rosario", "De Leon",  "Dela Cruz", "San Juan", "Manalo",   "Soriano",
    "Aguilar",    "Valdez",    "Castro",      "Jimenez",  "Santiago",  "Ignacio",  "Miranda",  "Padilla",
    "Robles",     "Vergara"};
const char *const MaleFirst[] = {
    "Jose",  "Juan", "Antonio",   "Roberto", "Miguel", "Carlos",  "Eduardo", "Ramon",    "Luis",    "Patrick",
    "Kevin", "Mark", "John Paul", "Rafael",  "Daniel", "Gabriel", "Paolo",   "Emmanuel", "Francis", "Victor"};
const char *const FemaleFirst[] = {"Maria",    "Ana",      "Elena",    "Carmen",  "Teresa",
                                   "Rosario",  "Cristina", "Angelica", "Grace",   "Joy",
                                   "Patricia", "Lourdes",  "Isabel",   "Sofia",   "Bea",
                                   "Camille",  "Kristine", "Nicole",   "Maricel", "Shaira"};
const char *const Towns[] = {"Port Alder", "Quillmere", "San Isidro", "Bayview", "Northgate", "Hillcrest"};
const char *const Barangays[] = {"Poblacion", "San Roque", "Santo Nino", "Bagong Silang", "Mabini", "Rizal"};
const char *const Streets[] = {"Mabini St.",    "Rizal Ave.", "Luna St.",
                               "Bonifacio St.", "Burgos St.", "Del Pilar St."};

// Takes the array by reference so that its length N comes from the type and a list can grow
// without a count to maintain. The distribution includes both ends, hence N - 1: a list of six
// gives indexes 0 to 5.
template <typename T, size_t N> const char *pick(std::mt19937 &rng, const T (&list)[N])
{
    return list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

QString stamp(const QDateTime &t)
{
    return dialect::storageText(t);
}

} // namespace

// Makes patients H000001 onwards, all drawn from one random stream. Patients 1, 13, 25 and so on
// get an admission, and every third one a registration. A number that leaves 1 when divided by 12
// also leaves 1 when divided by 3, so no patient has both.
void loadPatients(Session &session, int patientCount)
{
    // The fixed seed gives the same people on each load with the same standard library. The draws
    // form one sequence, so adding, removing or moving one changes what comes after it.
    std::mt19937 rng(20261212);
    // Draws from 1 to 100, so chance(48) is true for 1 to 48; chance(0) would never be true and
    // chance(100) always.
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(rng) <= percent; };
    // Both ends can come up, and low must not be above high.
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // Dates are counted back from eight this morning, so the data looks recent whenever it is
    // loaded.
    const QDateTime today = platform::WallClock(dialect::now().date(), QTime(8, 0));

    auto master = session.prepareNative(
        QStringLiteral(
            "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
            "CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode, TelNum, EmailAddress, "
            "MSSClassification, PatientClass, AccountNum) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("PATIENT_DATA")});
    auto admission = session.prepareNative(
        QStringLiteral(
            "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, "
            "AttendingDR1, AdmissionType, ERNum, ExecutivePackage, PatientClass, OldBalance) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("PATIENT_DATA")});
    auto flags = session.prepareNative(
        QStringLiteral(
            "INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, OkeyCT, OkeyXRay, OkeyUltra, OkeyMRI, OkeyMM, "
            "OkeyOB, OkeyNU, AskCashbasis) VALUES (?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("PATIENT_DATA")});
    auto registration = session.prepareNative(
        QStringLiteral(
            "INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, ERNum, "
            "RateType, OPDStatus, PatientClass, OldBalance) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("PATIENT_DATA")});

    // Rooms of the wards; the occupied ones get the current admissions.
    QStringList rooms;
    // Gives 201 to 220, 301 to 320 and 401 to 420, the number padded to two digits. With the six
    // ICU, three NUR, three PICU and one SUITE rooms the list has 73. Its order is the order in
    // which the beds are filled.
    for (const char *ward : {"2", "3", "4"})
        for (int n = 1; n <= 20; ++n)
            rooms << QStringLiteral("%1%2").arg(QLatin1String(ward)).arg(n, 2, 10, QLatin1Char('0'));
    for (int n = 1; n <= 6; ++n)
        rooms << QStringLiteral("ICU%1").arg(n);
    for (int n = 1; n <= 3; ++n)
        rooms << QStringLiteral("NUR%1").arg(n) << QStringLiteral("PICU%1").arg(n);
    rooms << QStringLiteral("SUITE1");
    // The empty entry is repeated to weight the draw: three patients in eight, on average, have no
    // account.
    const QStringList accounts = {QString(),
                                  QString(),
                                  QString(),
                                  QStringLiteral("H0001"),
                                  QStringLiteral("H0002"),
                                  QStringLiteral("C0001"),
                                  QStringLiteral("C0002"),
                                  QStringLiteral("S0001")};
    const QStringList doctors = {QStringLiteral("D004"), QStringLiteral("D005"), QStringLiteral("D006"),
                                 QStringLiteral("D007"), QStringLiteral("D009"), QStringLiteral("D010")};

    // Both counters are raised before use, so the first admission is 100001 and the first
    // registration 000001OPD.
    int admissionNo = 100000;
    int registrationNo = 0;
    int occupied = 0;
    for (int i = 1; i <= patientCount; ++i) {
        const QString hosp = QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0'));
        const bool male = chance(48);
        const QString last = QString::fromLatin1(pick(rng, LastNames));
        const QString first = QString::fromLatin1(male ? pick(rng, MaleFirst) : pick(rng, FemaleFirst));
        const QString middle = QString::fromLatin1(pick(rng, LastNames));
        // From 30 days to 90 years of 365 days before today. Since the birth date moves with
        // today, the age below comes out the same on any day of loading.
        const QDate birth = today.date().addDays(-between(30, 90 * 365));
        // Counts years of 365 days, which is near enough for its one use: under 18 the civil
        // status is 0, otherwise it is drawn from 1 to 5.
        const int age = birth.daysTo(today.date()) / 365;
        const QString account = accounts.at(between(0, int(accounts.size()) - 1));
        const QString patientClass = chance(80) ? QStringLiteral("P") : QStringLiteral("S");
        // The values in the braces are evaluated from left to right, so the draws among them have
        // a fixed order; moving a column moves its draw too. The e-mail address is in lower case
        // without spaces, and the surname loses its apostrophe as well: "Dela Cruz" gives
        // "delacruz" and "O'Brien" gives "obrien".
        master->run({hosp, last, first, middle, male ? QStringLiteral("M") : QStringLiteral("F"),
                     stamp(platform::WallClock(birth)), QString::number(age < 18 ? 0 : between(1, 5)),
                     QStringLiteral("%1 %2").arg(between(1, 999)).arg(QLatin1String(pick(rng, Streets))),
                     QString::fromLatin1(pick(rng, Barangays)), QString::fromLatin1(pick(rng, Towns)),
                     QStringLiteral("Alder"), QStringLiteral("%1").arg(between(1000, 1999)),
                     QStringLiteral("0917%1").arg(between(1000000, 9999999)),
                     chance(30) ? QStringLiteral("%1.%2@mail.example")
                                      .arg(first.toLower().remove(QLatin1Char(' ')),
                                           last.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('\'')))
                                : QString(),
                     patientClass == QLatin1String("S") ? QStringLiteral("C1") : QString(), patientClass,
                     account});

        // About one patient in twelve has an admission; the first ones of the
        // list occupy the ward beds now, the rest were discharged earlier.
        if (i % 12 == 1) {
            const QString id = QString::number(++admissionNo);
            // True until each room has been given out once, so no two current patients share one.
            // With 10000 patients there are 834 admissions: the first 73, up to patient 865, are
            // current, and the other 761 are discharged and take any room.
            const bool current = occupied < rooms.size();
            const QString room = current ? rooms.at(occupied++) : rooms.at(between(0, int(rooms.size()) - 1));
            // A past admission began at least 20 days ago and lasts at most 9, so its discharge
            // lies 11 or more days back and never in the future.
            const QDateTime admitted = today.addDays(current ? -between(0, 10) : -between(20, 400));
            const bool viaEr = chance(25);
            // A null DcrDate is what marks the patient as still admitted; loadRequests selects its
            // in-patients by it.
            admission->run({id, hosp, account, room, stamp(admitted),
                            current ? QVariant() : QVariant(stamp(admitted.addDays(between(2, 9)))),
                            doctors.at(between(0, int(doctors.size()) - 1)),
                            viaEr ? QStringLiteral("ER") : QStringLiteral("REG"),
                            viaEr ? QStringLiteral("ER%1").arg(admissionNo) : QString(),
                            chance(3) ? QStringLiteral("Executive Package A") : QString(), patientClass,
                            chance(10) ? QVariant(double(between(500, 25000))) : QVariant()});
            // A few current in-patients are on the cash basis for some sections.
            const bool cashBasis = current && chance(15);
            // The cash basis clears the CT, X-ray and MRI flags and sets AskCashbasis to 1; the
            // other four sections stay at 1. Discharged patients always get the full set.
            flags->run({id, cashBasis ? 0 : 1, cashBasis ? 0 : 1, 1, cashBasis ? 0 : 1, 1, 1, 1,
                        cashBasis ? QStringLiteral("1") : QStringLiteral("0")});
        }
        // About one in three has an out-patient registration.
        if (i % 3 == 0) {
            // The number is padded to six digits and ends in letters, as in 000001OPD; 10000
            // patients give 3333 registrations.
            const QString id = QStringLiteral("%1OPD").arg(++registrationNo, 6, 10, QLatin1Char('0'));
            const bool viaEr = chance(10);
            // Adds up to eight hours to the morning start, so registrations fall between 08:00 and
            // 16:00 on a day within the last 200.
            registration->run({id, hosp, account,
                               stamp(today.addDays(-between(0, 200)).addSecs(between(0, 8 * 3600))),
                               doctors.at(between(0, int(doctors.size()) - 1)),
                               viaEr ? QStringLiteral("ER-%1").arg(registrationNo) : QVariant(),
                               chance(20) ? QStringLiteral("A") : QStringLiteral("C"), QStringLiteral("A"),
                               patientClass, chance(5) ? QVariant(double(between(200, 8000))) : QVariant()});
        }
    }
}

} // namespace server::demo
