/*
 * Collects a new patient's details, checks them and stores them through RegisterOutpatient. Design
 * lays out the fields and wires the buttons, Form_Load offers the owner's search text as the last
 * name, and save runs its checks before anything is written. The two numbers drawn go back to the
 * caller through the owner object; closing with Cancel leaves that object as it was.
 */
#pragma once
// The out-patient registration component's window (shown by
// Hollin::InitDLL::initsetup).

#include "components/hollin.h"
#include "platform/forms/forms.h"

#include <QDate>

namespace Hollin {

// The registration window: the new patient's names, sex, birth date, civil
// status and address.
class frmOutpatientRegistration : public platform::Form {
    RAD_FORM(frmOutpatientRegistration)
public:
    RAD_CONTROL(Label, lblLastName);
    RAD_CONTROL(TextBox, txtLastName);
    RAD_CONTROL(Label, lblFirstName);
    RAD_CONTROL(TextBox, txtFirstName);
    RAD_CONTROL(Label, lblMiddleName);
    RAD_CONTROL(TextBox, txtMiddleName);
    RAD_CONTROL(Label, lblSex);
    RAD_CONTROL(ComboBox, cmbSex);
    RAD_CONTROL(Label, lblBirthDate);
    RAD_CONTROL(TextBox, txtBirthDate);
    RAD_CONTROL(Label, lblCivilStatus);
    RAD_CONTROL(ComboBox, cmbCivilStatus);
    RAD_CONTROL(Label, lblAddress);
    RAD_CONTROL(TextBox, txtAddress);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdCancel);

    // Not owned. Set it before the window loads: Form_Load reads the search text from it, and save
    // needs it, with its connection, to register the patient.
    InitDLL *owner = nullptr;

protected:
    void Design() override
    {
        SetCaption(QStringLiteral("Out-Patient Registration"));
        SetBorderStyle(3);
        SetStartUpPosition(2);
        Move(0, 0, 6000, 4300);
        int top = 200;
        // Places one label and its box, then moves top down by 420, so the order of the calls is
        // the order on screen. From 200, seven rows bring top to 3140 and the buttons to 3240.
        // setGeometry is Qt's own and takes pixels, hence the conversion from twips.
        auto row = [&top](platform::Label *label, QWidget *box, const char *caption) {
            label->Move(200, top + 40, 1500, 255);
            label->SetCaption(QString::fromLatin1(caption));
            box->setGeometry(platform::TwipsToPixels(1800), platform::TwipsToPixels(top),
                             platform::TwipsToPixels(3900), platform::TwipsToPixels(315));
            top += 420;
        };
        row(lblLastName, txtLastName, "Last Name");
        row(lblFirstName, txtFirstName, "First Name");
        row(lblMiddleName, txtMiddleName, "Middle Name");
        row(lblSex, cmbSex, "Sex");
        row(lblBirthDate, txtBirthDate, "Birth Date");
        row(lblCivilStatus, cmbCivilStatus, "Civil Status");
        row(lblAddress, txtAddress, "Address");
        cmbSex->SetStyle(2);
        cmbSex->AddItem(QStringLiteral("M"));
        cmbSex->AddItem(QStringLiteral("F"));
        cmbCivilStatus->SetStyle(2);
        for (const char *s : {"S", "M", "W", "X"})
            cmbCivilStatus->AddItem(QString::fromLatin1(s));
        cmdSave->Move(2700, top + 100, 1400, 400);
        cmdSave->SetCaption(QStringLiteral("&Save"));
        cmdCancel->Move(4300, top + 100, 1400, 400);
        cmdCancel->SetCaption(QStringLiteral("&Cancel"));
        cmdCancel->SetCancel(true);
        cmdSave->Click = [this] { save(); };
        cmdCancel->Click = [this] { Unload(); };
    }
    void Form_Load() override
    {
        txtLastName->SetText(owner ? owner->SearchCriteria.trimmed().toUpper() : QString());
        txtBirthDate->SetText(QString());
    }

private:
    // A failed check returns with the window still open and the input kept. Sex, civil status and
    // address are passed on without a check.
    void save()
    {
        NewPatient p;
        p.LastName = txtLastName->Text().trimmed().toUpper();
        p.FirstName = txtFirstName->Text().trimmed().toUpper();
        p.MiddleName = txtMiddleName->Text().trimmed().toUpper();
        p.Sex = cmbSex->Text();
        p.CivilStatus = cmbCivilStatus->Text();
        p.Address = txtAddress->Text().trimmed();
        if (p.LastName.isEmpty() || p.FirstName.isEmpty()) {
            platform::MsgBox(QStringLiteral("Last name and first name are required."),
                             platform::vbInformation);
            return;
        }
        const QString birth = txtBirthDate->Text().trimmed();
        // A blank birth date is allowed and leaves BirthDate empty. Otherwise 3/5/1980 becomes
        // 1980-03-05, while 2/30/1980 is no real day and is refused.
        if (!birth.isEmpty()) {
            const QDate d = QDate::fromString(birth, QStringLiteral("M/d/yyyy"));
            if (!d.isValid()) {
                platform::MsgBox(QStringLiteral("Birth date must be written month/day/year."),
                                 platform::vbInformation);
                return;
            }
            p.BirthDate = d.toString(Qt::ISODate);
        }
        // The owner is filled in only after this returns, so when it raises DbError, Saved keeps
        // its value and no numbers are handed over.
        const Registered r = RegisterOutpatient(*owner->InitDLLConnection, p);
        owner->Saved = true;
        owner->HospitalNumber = r.HospitalNumber;
        owner->IdNumber = r.IdNumber;
        platform::MsgBox(QStringLiteral("Patient registered: ") + r.HospitalNumber + QStringLiteral(" / ") +
                             r.IdNumber,
                         platform::vbInformation);
        Unload();
    }
};

} // namespace Hollin
