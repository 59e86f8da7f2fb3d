#pragma once
// The daily report window: one date (at one site a period) and the report
// the program-wide CurrentReportCode names, set by the command that shows it:
//
//   common::Prog.CurrentReportCode = QStringLiteral("IN");
//   frmDaily::Default().Show(platform::vbModal);
//
// It stays open after each report, so several can be produced in a row, and
// closes on Cancel.

#include "platform/forms/forms.h"

#include <QVariantList>

class frmDaily : public platform::Form {
    RAD_FORM(frmDaily)
public:
    RAD_CONTROL(PictureBox, picture1); // the date panel
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL_ARRAY(Label, Label1);
    RAD_CONTROL(MaskedEdit, mskRange1);
    RAD_CONTROL(MaskedEdit, mskRange2);
    RAD_CONTROL(PictureBox, Picture3);
    RAD_CONTROL(CheckBox, chkSection);
    RAD_CONTROL(PictureBox, Picture2);
    RAD_CONTROL(CheckBox, chkGroup);
    RAD_CONTROL(PictureBox, pctPatientType);
    RAD_CONTROL(Label, Label30);
    RAD_CONTROL(Image, Image2);
    RAD_CONTROL_ARRAY(OptionButton, optPatientType);
    RAD_CONTROL(CommandButton, cmdOk);
    RAD_CONTROL(CommandButton, cmdCancel);

    // One procedure per report.
    void PrintDailySummaryPerPatientType(const QString &accountType);
    void PrintFilmConsumption();
    void PrintFilmWastage();
    void PrintDipsReport();
    void PrintDailyCensus(const QString &patientType);
    void PrintMonthlyCensus(const QString &patientType);
    void PrintDailyProfFees();
    void PrintDischargePFMonitor();
    void PrintDailyDischargeList();
    void PrintDischargeNoticeList();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdOk_Click();
    void print24Hours();
    // The two reports the window opens itself, their fields set by name.
    void openDirect(const QString &fileName, const QString &caption,
                    const std::vector<std::pair<QString, QString>> &fields);
    void runCensus(const QString &patientType, bool period);
    // The question of the professional-fee reports: "1" for Yes, "0" for No.
    QString includeRequestsAnswer();
    QString reportPath(const QString &fileName) const;
    // The first date box's text, through "mm/dd/yyyy" or as typed.
    QString dateFormatted();
    QString dateTyped();
};
