#pragma once
// The films used and films wasted windows are one window with two sets of
// differences: their caption, grid heading, audit texts, stock movement kind
// and whether Save stores the films used. The opener sets RequestNum, shows
// the window modal, then reads Valid and Film1 to Film8.

#include "masters/film_record.h"

#include "platform/forms/forms.h"

#include <array>

namespace masters {

struct FilmCountWindowTraits {
    QString caption;   // "Films Used Editing"
    QString formName;  // in the audit remarks: "Films Used Entry"
    FilmGridKind grid; // its grid's layout
    QString stockKind; // the movement kind of the stock postings at KEL
    bool storesFilmsUsed = false;
    bool showsStoredCounts = false;
};

class FilmCountWindow : public platform::Form {
protected:
    FilmCountWindow(const QString &name, FilmCountWindowTraits traits);
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraPatient);
    RAD_CONTROL(Label, lblLastName);
    RAD_CONTROL(Label, lblFirstName);
    RAD_CONTROL(Label, lblMiddleName);
    RAD_CONTROL(Frame, fraFile);
    RAD_CONTROL(Label, lblRequest);
    RAD_CONTROL(Label, lblHospital);
    RAD_CONTROL(Label, lblAdmission);
    RAD_CONTROL(Label, lblChargeSlip);
    RAD_CONTROL(Label, lblExamID);
    RAD_CONTROL(Label, lblExam);
    RAD_CONTROL(Frame, fraFilms);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    // Set by the opener before the showing.
    QString RequestNum;
    // After the window closed: Valid is true only for a save of this opening.
    bool Valid = false;
    std::array<int, 8> Film{};

private:
    void cmdSave_Click();
    void cmdClose_Click();
    // One transaction: the stock postings (KEL), the films used, the audit
    // row; false after saying why when anything failed.
    bool save(const FilmCounts8 &counts);
    // Per film code, what the slip's stock card shows issued to the patient
    // beyond the films the slip's other requests store: this request's
    // films that have left the stock already.
    std::array<double, 8> issuedForThisRequest();
    FilmCountWindowTraits traits_;
    bool requestFound_ = false;
    QString hospNum_, idNum_, refNum_;
};

} // namespace masters
