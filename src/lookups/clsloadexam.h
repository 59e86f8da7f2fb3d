#pragma once
// One exam of the current section's exam master by its code: names, rates,
// status, classification, fixed-rate flag and report group; also an exam's
// result form type and whether it is charged at a fixed rate.
//
//   clsLoadExam exam;
//   exam.LoadExam(code);
//   if (exam.Found) ... exam.Exam, exam.RateA ...
//
// LoadExam of an unknown code sets Found false and empties the record, so
// FixRate and Classification never describe an earlier exam.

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
