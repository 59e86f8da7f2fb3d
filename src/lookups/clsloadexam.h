#pragma once
// One exam of the current section's exam master by its code: names, rates,
// status, classification, fixed-rate flag and report group; also an exam's
// result form type and whether it is charged at a fixed rate.
//
//   clsLoadExam exam;
//   exam.LoadExam(code);
//   if (exam.Found) ... exam.Exam, exam.RateA ...
//
// LoadExam of an unknown code sets Found false and leaves every other
// property as the last exam found left it: callers test Found before they
// read the record.

#include <QString>

class clsLoadExam {
public:
    void LoadExam(const QString &ExamID);
    void LoadExam_OtherDEtails(const QString &ExamID, const QString &RevenueID);
    bool ISExamFixRate(const QString &strExamRevenueID, const QString &strExamItemID);

    QString ResultCode; // the exam's FORMTYPE, as LoadExam_OtherDEtails read it
    QString RevenueID;  // kept for callers; the loads use the current section
    QString ExamID, Exam, SectionID, Section;
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0, RateH = 0;
    double RateI = 0, RateJ = 0, RateK = 0, RateL = 0, RateM = 0, RateN = 0; // never filled
    QString Status, ReportGroup, ReportGroupName;
    bool Found = false;
    QString Classification;
    bool FixRate = false;
};

namespace lookups {
// The program's shared instance, made on first use.
clsLoadExam &SharedLoadExam();
} // namespace lookups

namespace ModFunc {
// Whether the exam of the current section is charged at a fixed rate, read
// through the shared exam loader: true unless its fixed-rate column is "N".
// An exam the section does not have counts as fixed-rate, as a missing exam
// does for ISExamFixRate, rather than answering for the exam loaded before.
// The section argument is not read.
bool GetExamFixRate(const QString &itemId, const QString &revenueId);
} // namespace ModFunc
