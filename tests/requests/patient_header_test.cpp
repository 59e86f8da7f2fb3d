// The header rules: the requesting doctor an admission brings, what the
// patient's history writes into each window's boxes, which number the
// history is asked for, and the foundation-patient check.
#include "requests/patient_header.h"
#include "requests/side_panels.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"

using namespace requests;

namespace {

// Checks the rules behind the request windows' header without opening a window. Most tests pass
// plain values to functions that choose the doctor, the history texts, the patient number or the
// valid e-mail boxes. The last two, on PatientFlagsTest, read stored rows instead, because the
// foundation flag and the brief history come from the database.
TEST(RequestingDoctor, TheAttendingDoctorOnlyWhenNothingWasTyped)
{
    struct Case {
        DoctorBoxes typed, attending, expected;
    };
    // Blanks count as nothing typed, so the attending doctor is used. A typed name without a code
    // blocks the attending doctor too, but the result is code 0 with an empty name, not the typed
    // text.
    const Case cases[] = {
        {{"", ""}, {"D001", "REYES, Jose"}, {"D001", "REYES, Jose"}},
        {{"  ", " "}, {"D001", "REYES, Jose"}, {"D001", "REYES, Jose"}},
        {{"D010", ""}, {"D001", "REYES, Jose"}, {"D010", ""}}, // a typed code stays
        {{"", "outside doctor"}, {"D001", "REYES, Jose"}, {"0", ""}},
        {{"", ""}, {"", ""}, {"0", ""}}, // nobody: a doctor from outside
    };
    for (const Case &c : cases) {
        const DoctorBoxes d = RequestingDoctor(c.typed, c.attending);
        EXPECT_EQ(d.id, c.expected.id) << c.typed.id.toStdString() << "|" << c.typed.name.toStdString();
        EXPECT_EQ(d.name, c.expected.name);
    }
    // An empty middle name still leaves the space that follows the first name.
    EXPECT_EQ(DoctorDisplayName("CRUZ", "Lina", ""), "CRUZ, Lina ");
}

TEST(HistoryFill, EachWindowShowsItsOwnColumns)
{
    HistoryRow row{"chest pain", "PNEUMONIA", "", "appendectomy", "rule out fracture"};
    const DiagnosisFill in = FillFromHistory(common::RequestKind::InPatient, row);
    EXPECT_EQ(in.diagnosis, "PNEUMONIA");
    // No value, as opposed to an empty text, means that the in-patient window's reason is left
    // alone.
    EXPECT_FALSE(in.reason);
    EXPECT_EQ(in.history, "appendectomy");

    const DiagnosisFill out = FillFromHistory(common::RequestKind::OutPatient, row);
    EXPECT_EQ(out.diagnosis, "chest pain");
    EXPECT_EQ(out.reason, "rule out fracture");
    EXPECT_EQ(out.history, "appendectomy");

    // Empty texts leave what was typed; the diagnosis box is always written.
    const DiagnosisFill empty = FillFromHistory(common::RequestKind::OutPatient, HistoryRow{});
    EXPECT_EQ(empty.diagnosis, "");
    EXPECT_FALSE(empty.reason);
    EXPECT_FALSE(empty.history);
}

TEST(HistoryFill, ThePlainOpeningAsksForNoEarlierPatient)
{
    // The visit's own number wins; the earlier patient's is used only when there is none and the
    // last argument allows it.
    EXPECT_EQ(HistoryNumber("100009", "100001", true), "100009");
    EXPECT_EQ(HistoryNumber("", "100001", true), "100001");
    EXPECT_EQ(HistoryNumber("", "100001", false), "");
}

TEST(SidePanels, EmailAddresses)
{
    for (const char *valid : {"a@b.c", "ana.cruz@clinic.ph"})
        EXPECT_TRUE(EmailAddressValid(valid)) << valid;
    for (const char *invalid : {"", "@b.c", "a@bc", "a@.c", "a@b.", "a@b@c", "a..b@c.d", "a b@c.d", "a@b.c "})
        EXPECT_FALSE(EmailAddressValid(invalid)) << invalid;
    // Positions count from 0. The blank second box is skipped, although an empty address is
    // invalid by itself, and x@y fails for want of a dot after the @, which gives 2.
    EXPECT_EQ(InvalidEmailBoxes({"a@b.c", "", "x@y", "z@w.v"}), std::vector<int>({2}));
}

TEST(SidePanels, OneClickPicksFromAListOfFewerThanEightRows)
{
    // The count includes the heading, so 7 rows mean six technologists and 8 mean seven.
    for (int rows = 1; rows <= 9; ++rows)
        EXPECT_EQ(RadTechPicksOnClick(rows), rows < 8) << rows;
    EXPECT_EQ(ScheduleAddress("", "", ""), ", , ");
}

class PatientFlagsTest : public ProgramTest {};

TEST_F(PatientFlagsTest, AFoundationPatientOnlyWithTheFlagSet)
{
    struct Case {
        const char *registration, *merovin;
        bool foundation;
    };
    const Case cases[] = {{"000001OPD", "1", true},
                          {"000002OPD", "0", false},
                          {"000003OPD", "", false},       // Null
                          {"000009OPD", nullptr, false}}; // no registration
    // All the visits are stored before any is checked, so a look-up that ignored the number would
    // find the wrong row. The null entry is skipped here, which leaves 000009OPD without a
    // registration.
    for (const Case &c : cases)
        if (c.merovin) rows::addVisit(*db, c.registration, "H1", c.merovin);
    for (const Case &c : cases)
        EXPECT_EQ(IsMerovinPatient(*db, c.registration), c.foundation) << c.registration;
}

TEST_F(PatientFlagsTest, TheHistoryComesBackWithBackticks)
{
    rows::addHistory(*db, "100009", "patient's cough", "O'NEIL SYNDROME");
    // The apostrophe in this argument checks that the read also copes with one in what it is
    // given, not only in the stored texts.
    const auto row = ReadBriefHistory(*db, "100009", "it's urgent", "");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->chiefComplaint, "patient`s cough");
    EXPECT_EQ(row->admDiagnosis, "O`NEIL SYNDROME");
    // A number without a history gives no row at all, rather than a row of empty texts.
    EXPECT_FALSE(ReadBriefHistory(*db, "100010", "", ""));
}

} // namespace
