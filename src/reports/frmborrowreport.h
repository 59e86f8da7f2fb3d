#pragma once
// The film-loan report options: the order the borrowed (frmBorrowReport) or
// returned (frmReturnReport) films report is arranged in, then View. The
// two windows are one (frmFilmLoanReport) with their kind as data.

#include "platform/forms/forms.h"
#include "reports/filmloan_report.h"

namespace reports {

class frmFilmLoanReport : public platform::Form {
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1); // "Arrange report according to:"
    RAD_CONTROL_ARRAY(OptionButton, optSort);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdClose);

    virtual const FilmLoanReportKind &Kind() const = 0;
    // The report in the chosen order.
    void PrintFilmLoans(const QString &sortCode);

protected:
    explicit frmFilmLoanReport(const QString &name) : platform::Form(name) {}
    void Design() override;
    void Form_Load() override;

private:
    void cmdView_Click();
};

class frmBorrowReport : public frmFilmLoanReport {
    RAD_FORM_DERIVED(frmBorrowReport, frmFilmLoanReport)
public:
    const FilmLoanReportKind &Kind() const override { return BorrowedFilmsKind(); }
    void PrintBorrowedFilms(const QString &sortCode) { PrintFilmLoans(sortCode); }
};

class frmReturnReport : public frmFilmLoanReport {
    RAD_FORM_DERIVED(frmReturnReport, frmFilmLoanReport)
public:
    const FilmLoanReportKind &Kind() const override { return ReturnedFilmsKind(); }
    void PrintReturnedFilms(const QString &sortCode) { PrintFilmLoans(sortCode); }
};

} // namespace reports
