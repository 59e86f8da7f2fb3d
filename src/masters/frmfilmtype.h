#pragma once
// "Films": how many films of each film type of the current group were used,
// handed back as one text, "(2)8 X 10;(1)10 X 12". The caller shows it modal
// and reads Films afterwards (empty after Close or with nothing counted).

#include "platform/forms/forms.h"

#include <QString>

class frmFilmType : public platform::Form {
    RAD_FORM(frmFilmType)
public:
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdFilms);
    RAD_CONTROL(CommandButton, cmdOk);
    RAD_CONTROL(CommandButton, cmdClose);

    QString Films() const { return films_; }

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdOk_Click();
    QString films_;
};
