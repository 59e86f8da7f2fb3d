/*
 * Loads one patient's row into private members, finds the hospital number behind another number,
 * and picks the film file number that belongs to a section form. Search fills the members and
 * FileNumberOfForm reads them, so the latter answers for the patient found last and gives ""
 * before the first success. getHospNum runs its own query and leaves the loaded patient alone.
 */
#include "lookups/clspatientinfo.h"

#include "lookups/statements.h"

#include "common/session.h"

namespace lookups {

bool clsPatientInfo::Search(const QString &HospNum, const QString &IdNum, const QString &RevenueID,
                            const QString &ExamID)
{
    platform::Recordset rs = common::Open(sql::PatientInfo(HospNum, IdNum, RevenueID, ExamID));
    if (rs.Eof()) {
        rs.Close();
        return false;
    }
    // Reached only with a row at hand; should the server send several, the first one is used.
    hospNum_ = rs.Text("HospNum");
    lastName_ = rs.Text("LastName");
    firstName_ = rs.Text("FirstName");
    middleName_ = rs.Text("MiddleName");
    civilStatus_ = rs.Text("CivilStatus");
    sex_ = rs.Text("Sex");
    birthDate_ = rs.Text("BirthDate");
    age_ = rs.Text("Age");
    xrayNum_ = rs.Text("XRayNum");
    ultraNum_ = rs.Text("UltraNum");
    ctNum_ = rs.Text("CTNum");
    mriNum_ = rs.Text("MRINum");
    mammoNum_ = rs.Text("MAMMONum");
    obNum_ = rs.Text("OBNum");
    telNum_ = rs.Text("TelNum");
    houseStreet_ = rs.Text("HouseStreet");
    barangay_ = rs.Text("Barangay");
    zipCode_ = rs.Text("ZipCode");
    // Town and province are put in capitals, "Cebu" becoming "CEBU"; the other address parts keep
    // the server's spelling.
    town_ = rs.Text("Town").toUpper();
    province_ = rs.Text("Province").toUpper();
    nucNum_ = rs.Text("NucNum");
    rs.Close();
    return true;
}

QString clsPatientInfo::getHospNum(const QString &value)
{
    // The fallback stands until a row with a hospital number replaces it.
    QString answer = QStringLiteral("CASH");
    platform::Recordset rs = common::Open(sql::HospitalNumberOf(value));
    // A Null hospital number counts as none.
    if (!rs.Eof() && !rs.IsNull("HospNum")) answer = rs.Text("HospNum");
    rs.Close();
    return answer;
}

// Form names are compared exactly, so "xray" gives "" although "XRAY" gives a number.
QString clsPatientInfo::FileNumberOfForm(const QString &sectionForm) const
{
    if (sectionForm == QLatin1String("XRAY")) return xrayNum_;
    if (sectionForm == QLatin1String("CTSCAN")) return ctNum_;
    if (sectionForm == QLatin1String("ULTRA")) return ultraNum_;
    if (sectionForm == QLatin1String("MRI")) return mriNum_;
    if (sectionForm == QLatin1String("MAMMO")) return mammoNum_;
    if (sectionForm == QLatin1String("OBULTRA")) return obNum_;
    if (sectionForm == QLatin1String("NUCLEAR")) return nucNum_;
    return {};
}

} // namespace lookups
