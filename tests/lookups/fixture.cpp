/*
 * Prepares the program state and the master rows that look-up tests start from. Both constructors
 * make X-ray the current section through the shared common::Prog; the second also names the
 * hospital and fills the reference tables. Its inserts need the server to be ready by the time the
 * base constructor returns. Tests rely on the exact codes and on which columns are NULL, so a
 * changed row can alter their results.
 */
#include "fixture.h"

// Runs before the constructors of derived fixtures, so their rows and tests already find XR as the
// current section.
LookupsTest::LookupsTest()
{
    common::Prog.CurrentRevenueID = "XR";
    common::Prog.CurrentSectionForm = "XRAY";
}

ReferenceRowsTest::ReferenceRowsTest() : ProgramTest(QStringLiteral("2001"))
{
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.CurrentSectionID = QStringLiteral("XR");
    common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");

    // Columns are ID, last, first and middle name, specialization, radiologist flag and resident
    // flag. Reyes appears twice, once as a radiologist and once not, and O'Neil and D'Souza carry
    // an apostrophe.
    const char *doctors[][7] = {
        {"D001", "Santos", "Maria", "Lopez", "Radiology", "Y", ""},
        {"D002", "Reyes", "Antonio", "Cruz", "Radiology", "Y", ""},
        {"D011", "Reyes", "Beatriz", "Santos", "Pediatrics", "N", ""},
        {"D003", "O'Neil", "Patrick", "James", "Radiology", "Y", ""},
        {"D008", "Bautista", "Lourdes", "Perez", "Family Medicine", "N", "Y"},
        {"D015", "Aquino", "Paula", "Reyes", "Radiology", "N", "Y"},
        {"D009", "D'Souza", "Ravi", "Kumar", "Cardiology", "N", ""},
        {"D012", "Navarro", "Luis", "Ocampo", "Vascular Surgery", "N", ""},
        {"D013", "Salazar", "Irene", "Yap", "Nuclear Medicine", "N", ""},
        {"D014", "Ferrer", "Miguel", "Chua", "Sonology", "N", ""},
    };
    // SqlLiteral quotes each value, without which O'Neil would end the SQL text early. The seven
    // values are put in by one arg() call, so a percent sign in one is not taken for a marker.
    for (const auto &d : doctors)
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, "
                            "Specialization, radiologist, resident) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                 .arg(platform::SqlLiteral(d[0]), platform::SqlLiteral(d[1]), platform::SqlLiteral(d[2]),
                      platform::SqlLiteral(d[3]), platform::SqlLiteral(d[4]), platform::SqlLiteral(d[5]),
                      platform::SqlLiteral(d[6])));
    // The technologist is an employee with a position, not a row among the doctors.
    exec(QStringLiteral(
        "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Position, "
        "Status) VALUES ('4101', 'Lorenzo', 'Mark', 'Dy', 'Nuclear Medicine Technologist', 'A')"));

    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, "
                        "SectionName, Active) VALUES "
                        "('XR', 1, 'X-Ray', 'X-Ray', '1'), ('CT', 2, 'CT Scan', 'CT Scan', '1')"));
    // XR and CX share the department XR, while MD has an empty one. CX and MD are searched in the
    // inventory and have an InvCode; the two exam codes have neither.
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, "
        "risactive, "
        "WithItems, AccountCode, GroupCode, SearchInventory, CashCommunication, InvCode) VALUES "
        "('XR', 'X-Ray', '1', 'XR', '1', '1', '4100-XR', 'RAD', 0, 1, NULL), "
        "('CX', 'X-Ray Supplies', '117', 'XR', '1', '1', '4200-CX', 'SUP', 1, 0, 'CS'), "
        "('CT', 'CT Scan', '1', 'CT', '1', '1', '4100-CT', 'RAD', 0, 1, NULL), "
        "('MD', 'Medicines', '10', '', '1', '1', '4300-MD', 'MED', 1, 0, 'PH')"));

    // XR001 lacks RateC, and XR002 lacks the classification, report group and form type, so
    // readers meet NULL in both numbers and texts.
    exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, SectionID, "
        "Classification, RateA, "
        "RateB, RateC, RateI, FixRate, Status, ReportGroup, ReportGroupName, FormType) VALUES "
        "('XR', 'XR001', 'Chest PA', 'XR', 'B', 350, 385, NULL, 999, 'N', 'A', 'G1', 'Chest', 'F2'), "
        "('XR', 'XR002', 'Chest PA and Lateral', 'XR', NULL, 520, 572, 624, 0, NULL, 'A', NULL, NULL, "
        "NULL)"));

    // Three procedures for XR and one for CT, so a list for XR that ignored the department would
    // show four.
    exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbRadioSOP (SOPCode, Department, QPNumber, SOPTitle, SOPDescription) VALUES "
        "('SOP-XR-001', 'XR', 'QP-01', 'Patient Identification', 'Two identifiers.'), "
        "('SOP-XR-002', 'XR', 'QP-02', 'Pregnancy Screening', 'Ask every female patient.'), "
        "('SOP-XR-003', 'XR', 'QP-03', 'Portable Examinations', 'Lead aprons.'), "
        "('SOP-CT-001', 'CT', 'QP-C1', 'Contrast Screening', 'Creatinine.')"));
}
