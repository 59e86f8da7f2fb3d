#pragma once
// One patient's demographics, address and film file numbers by hospital
// number.

#include <QString>

namespace lookups {

class clsPatientInfo {
public:
    // True when the server knows the patient; the properties then hold him.
    // When it does not, the properties keep the patient searched before:
    // callers test the answer before they read them.
    bool Search(const QString &HospNum, const QString &IdNum = {}, const QString &RevenueID = {},
                const QString &ExamID = {});
    // The hospital number the server gives for an admission, registration or
    // hospital number; "CASH" when it gives none.
    QString getHospNum(const QString &value);

    const QString &HospNum() const { return hospNum_; }
    const QString &LastName() const { return lastName_; }
    const QString &FirstName() const { return firstName_; }
    const QString &MiddleName() const { return middleName_; }
    const QString &CivilStatus() const { return civilStatus_; }
    const QString &Sex() const { return sex_; }
    const QString &BirthDate() const { return birthDate_; }
    const QString &Age() const { return age_; }
    const QString &XRayNum() const { return xrayNum_; }
    const QString &UltraNum() const { return ultraNum_; }
    const QString &CTNum() const { return ctNum_; }
    const QString &MRINum() const { return mriNum_; }
    const QString &MAMMONum() const { return mammoNum_; }
    const QString &OBNum() const { return obNum_; }
    const QString &NucNum() const { return nucNum_; }
    const QString &TelNum() const { return telNum_; }
    const QString &HouseStreet() const { return houseStreet_; }
    const QString &Barangay() const { return barangay_; }
    const QString &ZipCode() const { return zipCode_; }
    const QString &Town() const { return town_; }
    const QString &Province() const { return province_; }

    // The file number of the section form (XRAY, CTSCAN, ULTRA, MRI, MAMMO,
    // OBULTRA, NUCLEAR); "" for any other form.
    QString FileNumberOfForm(const QString &sectionForm) const;

private:
    QString hospNum_, lastName_, firstName_, middleName_, civilStatus_, sex_, birthDate_, age_;
    QString xrayNum_, ultraNum_, ctNum_, mriNum_, mammoNum_, obNum_, nucNum_;
    QString telNum_, houseStreet_, barangay_, zipCode_, town_, province_;
};

} // namespace lookups
