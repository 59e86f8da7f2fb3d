#pragma once
// Finds one exam request from a number, with the request pick list as the
// fallback when the number matches nothing. The ordinary mode serves result
// entry, result inquiry and film borrowing; the cancellation mode asks the
// cancellation procedures and refuses paid slips in the pick list.

#include <QString>

namespace lookups {

class clsRequestSearch {
public:
    QString RevenueID;
    bool CancelMode = false;

    // True when the number was found or a request was picked; the record
    // properties then describe it. False (the list closed without a pick, or
    // a picked request not found again) leaves them as the look-up before
    // left them: callers test the answer before they read them.
    bool Validate(const QString &Criteria);
    // The same, collecting every row returned: RequestNum "a|b", ExamID
    // "x | y", Exam "e1 / e2".
    bool ValidateORNum(const QString &Criteria);
    bool ValidateFileNumOR(const QString &Criteria);
    bool ValidateFileNum(const QString &Criteria);

    const QString &RequestNum() const { return requestNum_; }
    const QString &RefNum() const { return refNum_; }
    const QString &HospNum() const { return hospNum_; }
    const QString &IdNum() const { return idNum_; }
    const QString &ExamID() const { return examId_; }
    const QString &Exam() const { return exam_; }
    const QString &SectionID() const { return sectionId_; }
    const QString &DoctorID() const { return doctorId_; }
    const QString &Status() const { return status_; }
    const QString &TransDate() const { return transDate_; }
    const QString &TransTime() const { return transTime_; }

private:
    struct Member {
        QString exactProc;     // procedure of the first query
        QString exactMode;     // its mode
        QString titleOrdinary; // pick-list titles
        QString titleCancel;
        QString listProc;   // procedure of the pick list's template
        QString rereadMode; // mode of the re-read after a pick
        bool rereadPickedSection = false;
        bool collect = false;
    };
    bool run(const Member &member, const QString &criteria);

    QString requestNum_, refNum_, hospNum_, idNum_, examId_, exam_, sectionId_, doctorId_, status_,
        transDate_, transTime_;
};

} // namespace lookups
