// The reader and professional-fee doctors of an exam line: "0" is none.
#include "requests/doctor_lines.h"

#include "common/state.h"

#include "entry_fixture.h"

using common::Prog;
using common::RequestKind;

namespace {

class DoctorLines : public EntryDbTest {
protected:
    // An exam line of X-ray priced with its fees, reader and fee doctor
    // columns shown.
    EntryRig &pricedLine(RequestKind kind)
    {
        // Rig keeps one rig and replaces it, so a reference from an earlier call is dead after
        // this one; a test that loops takes a new reference each round.
        EntryRig &rig = Rig(kind, {false, false, true, true});
        rig.Fill(1, {{rig.c.department, "XR"},
                     {rig.c.code, "XR001"},
                     {rig.c.readerFee, "300.00"},
                     {rig.c.pfFee, "150.00"}});
        return rig;
    }
    void enter(EntryRig &rig, int col, const QString &text)
    {
        rig.At(1, col);
        rig.Type(text);
        rig.Enter();
    }
};

TEST_F(DoctorLines, ZeroIsNoDoctor)
{
    for (RequestKind kind : {RequestKind::InPatient, RequestKind::OutPatient}) {
        EntryRig &rig = pricedLine(kind);
        // The name is filled in beforehand so that the empty name below proves "0" cleared it,
        // just as the fee drops from 300.00 to "0".
        rig.Fill(1, {{rig.c.readerName, "DR. Cruz, Jose"}});
        enter(rig, rig.c.reader, "0");
        EXPECT_EQ(rig.Cell(1, rig.c.reader), "0");
        EXPECT_EQ(rig.Cell(1, rig.c.readerName), "");
        EXPECT_EQ(rig.Cell(1, rig.c.readerFee), "0");
        // The fee of no reader is passed by.
        EXPECT_EQ(rig.host.Showing(), "box 1:37");
        enter(rig, rig.c.pf, "0");
        EXPECT_EQ(rig.Cell(1, rig.c.pfFee), "0");
        EXPECT_NE(rig.host.Showing(), "box 1:39");
    }
}

TEST_F(DoctorLines, ADoctorsCodeFillsTheNameAndKeepsTheFee)
{
    EntryRig &rig = pricedLine(RequestKind::InPatient);
    enter(rig, rig.c.reader, "D001");
    EXPECT_EQ(rig.Cell(1, rig.c.reader), "D001");
    EXPECT_EQ(rig.Cell(1, rig.c.readerName), "DR. Santos, Maria");
    EXPECT_EQ(rig.Cell(1, rig.c.readerFee), "300.00");
    // An accepted reader leads to column 36, while "0" leads to 37, the column where a refused fee
    // doctor stays.
    EXPECT_EQ(rig.host.Showing(), "box 1:36");
    // A typed fee is kept too; a reader chosen after "0" finds the fee "0".
    enter(rig, rig.c.reader, "0");
    enter(rig, rig.c.reader, "D002");
    EXPECT_EQ(rig.Cell(1, rig.c.readerName), "DR. Cruz, Jose");
    EXPECT_EQ(rig.Cell(1, rig.c.readerFee), "0");
}

TEST_F(DoctorLines, OnlyTheCodeZeroMeansNone)
{
    // The code is compared as text: "00" and " 0" are zero as numbers but not equal to "0", so
    // they are refused as unknown codes, the fee stays 300.00 and the box does not move on.
    for (const char *code : {"00", " 0"}) {
        SCOPED_TRACE(code);
        EntryRig &rig = pricedLine(RequestKind::OutPatient);
        dialogs.Answer("Item does not exists.");
        enter(rig, rig.c.reader, QString::fromLatin1(code));
        EXPECT_EQ(rig.Cell(1, rig.c.reader), QString::fromLatin1(code));
        EXPECT_EQ(rig.Cell(1, rig.c.readerFee), "300.00");
        EXPECT_EQ(rig.host.Showing(), "box 1:34");
    }
}

TEST_F(DoctorLines, ARefusedFeeDoctorKeepsWhatWasTyped)
{
    EntryRig &rig = pricedLine(RequestKind::OutPatient);
    dialogs.Answer("Item does not exists.");
    enter(rig, rig.c.pf, "X9");
    EXPECT_EQ(rig.Cell(1, rig.c.pf), "X9");
    EXPECT_EQ(rig.host.Showing(), "box 1:37");
}

TEST_F(DoctorLines, AtBimoTheReaderIsAlwaysChosenFromTheList)
{
    Prog.ClientCode = QStringLiteral("BIMO");
    EntryRig &rig = pricedLine(RequestKind::InPatient);
    // The handler must be in place before the code is entered, because the window opens during
    // Enter. Unloading it at once leaves the list without a choice, even though D001 is a doctor
    // on file.
    dialogs.OnShow("frmSearch", [](platform::Form &f) { f.Unload(); });
    enter(rig, rig.c.reader, "D001");
    EXPECT_EQ(dialogs.ShownModal(), QStringList{"frmSearch"});
    // Nothing picked: nothing changes.
    EXPECT_EQ(rig.Cell(1, rig.c.readerName), "");
    EXPECT_EQ(rig.host.Showing(), "box 1:34");
}

} // namespace
