/*
 * Prepares the database and the entry grid that request-line tests work on. The constructor
 * inserts the sections, doctors, stock and patients, and SetUp, which GoogleTest runs after it,
 * then makes X-ray the current section. A test calls Rig for a grid tied to one of the inserted
 * stays, and installDrugComponents only if it needs the drug look-ups. The components go into the
 * shared Program object.
 */
#include "entry_fixture.h"

#include "common/masters.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"

EntryDbTest::EntryDbTest()
{
    // The rows hold contrasts that tests can tell apart. In-patient selling prices are 5% above
    // the out-patient ones (850 and 892.5), and stock covers plenty (500), little (3), none (0)
    // and below zero (-2). Item 100202 is at both supply locations, 117 and 22, the other two only
    // at 117. Ultrasound has no row in tbRadioSetup.
    for (const char *sql : {
             // The clerk's department works in all three sections.
             "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, Form, SectionName, "
             "RefNumSuffix, Active, RequestTableName, resultTableName, DeptNum) VALUES "
             "('XR', 2, 'X-Ray', 'XRAY', 'X-Ray', 'X', '1', 'tbXRRequest', 'tbXRResult', 'RAD'), "
             "('CT', 1, 'CT Scan', 'CTSCAN', 'CT Scan', 'S', '1', 'tbCTRequest', 'tbCTResult', 'RAD'), "
             "('US', 3, 'Ultrasound', 'ULTRA', 'Ultrasound', 'U', '1', 'tbULRequest', 'tbULResult', 'RAD')",
             // CT charges its readers per exam; X-ray does not.
             "INSERT INTO RADIOLOGY..tbRadioSetup (Department, UnifiedSections, ItemReader, ResultEdit) "
             "VALUES "
             "('XR', '0', '0', '0'), ('CT', '0', '1', '0')",
             "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, "
             "risactive, RecordStatus, InvCode) VALUES "
             "('XR', 'X-Ray', '1', 'XR', '1', 'A', NULL), ('CT', 'CT Scan', '1', 'CT', '1', 'A', NULL), "
             "('US', 'Ultrasound', '1', 'US', '1', 'A', NULL), "
             "('CX', 'X-RAY SUPPLIES', '117', 'XR', '1', 'A', 'CS'), "
             "('CY', 'CT SUPPLIES', '22', 'CT', '1', 'A', 'CS'), "
             "('MD', 'Medicines', '10', '', '1', 'A', 'PH'), "
             "('RD', 'Radiologist''s Fee', '', '', '1', 'A', NULL), "
             "('ZX', 'Linen', '', '', '1', 'A', NULL)",
             "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, radiologist) "
             "VALUES "
             "('D001', 'Santos', 'Maria', 'Reyes', 'Y'), ('D002', 'Cruz', 'Jose', 'Lim', 'Y')",
             "INSERT INTO INVENTORY..tbinvmaster (ItemID, ItemName, SellingPrice, SellingPriceIn, "
             "SellingPriceOut) "
             "VALUES ('100201', 'Contrast medium 50 mL', 850, 892.5, 850), "
             "('100202', 'Barium sulfate 200 g', 320, 336, 320), ('100203', 'Syringe 10 mL', 25, 26.25, 25)",
             "INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES ('100201', '117', 3), "
             "('100202', '117', 0), ('100203', '117', 500), ('100202', '22', -2)",
             "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'Reyes', "
             "'Ana')",
             "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('100001', 'H1')",
             "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('000001OPD', 'H1')",
         })
        exec(QString::fromLatin1(sql));
    // The employee's department, RAD, is the DeptNum of the three sections above.
    addEmployee(QStringLiteral("E001"), QStringLiteral("secret"), QStringLiteral("RAD"));
}

void EntryDbTest::SetUp()
{
    ProgramTest::SetUp();
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
}

EntryRig &EntryDbTest::Rig(common::RequestKind kind, const requests::LayoutSwitches &switches, int lines)
{
    // The new rig is built before the old one is destroyed, and references to the old one end
    // here.
    rig_ = std::make_unique<EntryRig>(kind, switches, lines);
    // The stay number must match a row inserted by the constructor: 100001 in tbPatient, or
    // 000001OPD in tbOutPatient for any other kind. Both belong to patient H1.
    rig_->host.stayNumber =
        kind == common::RequestKind::InPatient ? QStringLiteral("100001") : QStringLiteral("000001OPD");
    return *rig_;
}

void EntryDbTest::installDrugComponents()
{
    auto &p = components::Program;
    p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
    p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
    // The search captures its own copy of the DrugInfo pointer, so DrugInfo has to be set first.
    // Replacing it later would leave the search on the earlier object until SetDrugSearch is
    // called again.
    common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
        return drug->Drug().SearchDrug(number, kind, admission);
    });
}
