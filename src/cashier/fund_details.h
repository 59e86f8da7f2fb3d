#pragma once
// The two fund windows ("CDF Details"): frmPDAF, the fund figures of a
// company-fund out-patient read from the server, and frmCdfViewing, the
// figures its opener hands to it. One face, four read-only rows and
// "&Close"; each window gives its caption, its first row's label, where its
// figures come from and how it writes them.
//
//   cashier::OpenFundDetails("H910001", "910001OPD", {}); // "&CDF Viewing"
//   cashier::OpenFundViewing();                          // the in-patient "&CDF"

#include "platform/forms/forms.h"

#include <QString>

namespace cashier {

// The four figures, top to bottom.
struct FundFigures {
    double hospBill = 0;    // the charges (or hospital bill)
    double totalCdf = 0;    // the fund allocated
    double cdfBalance = 0;  // what is left of it
    double netHospBill = 0; // the bill after the fund
};

// What tells the two windows apart.
struct FundWindowFace {
    QString caption;
    QString firstLabel;             // row 1's label
    QString (*write)(double value); // a figure as its box shows it
};

class FundDetailsWindow : public platform::Form {
public:
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Label, lblHeader);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Label, lblHospBill);
    RAD_CONTROL(TextBox, txtHospBill);
    RAD_CONTROL(Label, lblTotalCDF);
    RAD_CONTROL(TextBox, txtTotalCDF);
    RAD_CONTROL(Label, lblCDFBalance);
    RAD_CONTROL(TextBox, txtCDFBalance);
    RAD_CONTROL(Label, lblNetHospBill);
    RAD_CONTROL(TextBox, txtNetHospBill);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    explicit FundDetailsWindow(const QString &name) : platform::Form(name) {}
    virtual const FundWindowFace &Face() const = 0;
    // The figures, read when the window loads; when they cannot be read the
    // window says so and unloads.
    virtual FundFigures Figures() = 0;
    void Design() override;
    void Form_Load() override;
};

// frmPDAF of the registration, modal, under `caption` when one is given
// (after a save: the patient's name and hospital number), else its own. A
// failure to read the figures is told, and no window opens.
void OpenFundDetails(const QString &hospNum, const QString &idNum, const QString &caption);
// The out-patient window's "&CDF Viewing": frmPDAF under its own caption,
// only when the registration is charged to a fund company.
void OpenFundDetailsOfFundRegistration(const QString &hospNum, const QString &idNum);
// frmCdfViewing, modal, as the in-patient window opens it: no figures set.
void OpenFundViewing();

} // namespace cashier
