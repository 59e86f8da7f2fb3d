#pragma once
// "Borrowed Film Status": the current section's film loans, each with its
// status picture (returned, out, overdue), searched by borrower, patient name
// or request number; a double-click shows one loan's details and the other
// exams of its film folder. It only reads. The main window's borrowed-films
// "&Status" opens it:
//
//   frmBorrowedFilmStatus::Default().Show(platform::vbModal);

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"
#include "platform/forms/imagelist.h"
#include "platform/grid/flexgrid.h"

#include <QString>

class frmBorrowedFilmStatus : public platform::Form {
    RAD_FORM(frmBorrowedFilmStatus)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(Label, lblSearchBy);
    RAD_CONTROL(ComboBox, cmbSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(Frame, frmList);
    RAD_CONTROL(ListView, lvwBorrowed);
    RAD_CONTROL(CommandButton, cmdCloseA);
    RAD_CONTROL(ImageList, ImageList1);
    RAD_CONTROL(Label, lblLegend);
    RAD_CONTROL(Image, imgReturned);
    RAD_CONTROL(Label, lblReturned);
    RAD_CONTROL(Image, imgUnReturned);
    RAD_CONTROL(Label, lblUnReturned);
    RAD_CONTROL(Image, imgDue);
    RAD_CONTROL(Label, lblDue);

    // One loan's details.
    RAD_CONTROL(Frame, fmeBorrowedFilm);
    RAD_CONTROL(Label, lblFileNumber);
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Label, lblPatientName);
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(Label, lblRequestNum);
    RAD_CONTROL(TextBox, txtRequestNum);
    RAD_CONTROL(Label, lblProcedure);
    RAD_CONTROL(TextBox, txtProcedure);
    RAD_CONTROL(Frame, fraBorrowedBy); // "Borrowed By:"
    RAD_CONTROL(Label, lblBorrowedName);
    RAD_CONTROL(TextBox, txtBorrowedBy);
    RAD_CONTROL(Label, lblBorrowedDate);
    RAD_CONTROL(TextBox, txtBorrowedDate);
    RAD_CONTROL(Frame, fraReturnedBy); // "Returned By:"
    RAD_CONTROL(Label, lblReturnedName);
    RAD_CONTROL(TextBox, txtReturnedBy);
    RAD_CONTROL(Label, lblReturnedDate);
    RAD_CONTROL(TextBox, txtReturnedDate);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdClose);
    // The folder's exams, over the detail fields.
    RAD_CONTROL(Frame, fmeFolder);
    RAD_CONTROL(FlexGrid, grdFolder);
    RAD_CONTROL(CommandButton, cmdBack);
    RAD_CONTROL(ImageList, imgList);

    void LoadBorrowedFilms();
    void LoadExamsPerFolder(const QString &requestNum);
    void InitFolderGrid();
    void lvwBorrowed_DblClick();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    // Fills the list from a listing; `withUser` fills the "User" column.
    void fillList(const QString &mode, const QString &text, bool withUser);
};
