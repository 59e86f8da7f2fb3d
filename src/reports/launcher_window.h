#pragma once
// The report launchers: a period in two date boxes (the current month when
// the window loads) and, per launcher, a few filters; Ok produces the report
// that the report code names, and the window stays open for the next one.
// The three launchers are this one window class, each with its layout (a
// LauncherLayout) and its catalogue of codes (catalogue_rows.h).
//
//   frmDateRange &w = frmDateRange::Default();
//   w.ReportCode = "CENSUS";            // then RevID, PatientType, ReportSubCode,
//   w.enableSearchingByCompany(true);   // and the search switch, as the report needs
//   w.Show(platform::vbModal);          // returns when the user closes it
//
// What a caller sets outlives the window's closing, except the search
// switch, which the closing clears; a caller that sets only ReportCode finds
// the others as the last caller left them.

#include "platform/forms/forms.h"
#include "reports/catalogue_rows.h"

#include <QString>
#include <QVariant>

namespace reports {

// How one launcher looks and what it knows.
struct LauncherLayout {
    const char *caption;
    double innerWidth, innerHeight; // twips
    bool sizable;
    // Leaving the ending-date box checks its date too (the beginning-date box
    // is always checked).
    bool endingDateChecked;
    double panelLeft, panelTop; // the period panel
    double okLeft, okTop, cancelLeft, cancelTop;
    const Catalogue &(*catalogue)();
};

class ReportLauncher : public platform::Form {
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(PictureBox, Picture1);
    RAD_CONTROL_ARRAY(Label, Label1);
    RAD_CONTROL(MaskedEdit, mskRange1);
    RAD_CONTROL(MaskedEdit, mskRange2);
    RAD_CONTROL(CommandButton, cmdOk);
    RAD_CONTROL(CommandButton, cmdCancel);

    // Set by the caller before the showing.
    QString ReportCode;
    QString ReportSubCode;
    QString RevID;
    QString PatientType;
    void enableSearchingByCompany(bool on) { searchSwitch_ = on; }
    bool SearchSwitch() const { return searchSwitch_; }

    // Kept by the reports between presses of Ok.
    short ReportGtype = 0;
    QString SelectedCode;
    QString ReportPath;
    QString ReportTitle;
    QString ReportMonth;

    // This launcher's look and catalogue.
    virtual const LauncherLayout &Layout() const = 0;

    // What this launcher's own boxes hold for a parameter value (company,
    // exam, item, procedure group, doctor, grouping); "" where it has none.
    virtual QVariant Input(Tok tok);
    // The patient type the options choose: "I", "O" or "A".
    virtual QString PatientTypeChosen() { return QStringLiteral("A"); }

    // Ok: the dates checked, then the report of the code.
    void cmdOk_Click();
    void cmdCancel_Click() { Unload(); }

    // Both dates are dates; otherwise the first that is not is told and
    // keeps the focus.
    bool DatesAreValid();

protected:
    explicit ReportLauncher(const QString &name) : platform::Form(name) {}
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    // "Invalid date <text>." for a box whose text is no date; the focus stays.
    void checkDateBox(platform::MaskedEdit &box, bool &Cancel);
    bool searchSwitch_ = false;
};

// The period the launchers open with: the first and the last day of the
// month of `today`, as "mm/dd/yyyy".
QString FirstOfMonthText(const QDate &today);
QString LastOfMonthText(const QDate &today);

} // namespace reports
