/*
 * Adds a doctor code box to the common launcher and supplies its text when the report asks for the
 * doctor.
 */
#include "reports/frmdaterangewithid.h"

namespace reports {

namespace {

const LauncherLayout doctorFeeLayout = {
    "Doctor PF Report", 6495, 3135, true, false, 420, 600, 2850, 2370, 4350, 2370, &DoctorFeeCatalogue,
};

} // namespace

const LauncherLayout &frmDateRangeWithID::Layout() const
{
    return doctorFeeLayout;
}

void frmDateRangeWithID::Design()
{
    ReportLauncher::Design();
    Label2->Move(420, 1890, 2300, 285);
    Label2->SetCaption(QStringLiteral("DoctorID"));
    Label2->SetFontBold(true);
    txtDoctorID->Move(2820, 1830, 2925, 390);
    txtDoctorID->SetTabIndex(2);
}

QVariant frmDateRangeWithID::Input(Tok tok)
{
    // The text goes out exactly as typed, neither trimmed nor looked up; an empty box gives an
    // empty code.
    if (tok == Tok::DoctorID) return txtDoctorID->Text();
    return ReportLauncher::Input(tok);
}

} // namespace reports
