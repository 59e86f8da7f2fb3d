#pragma once
// The radiographer pick list: lists the technologists the server finds for a
// text and writes the pick straight into the window that opened it, chosen
// by the caller tag (the caption of the hidden lblIndicator).
//
//   auto &list = frmSearchRadTech::Default();
//   list.SetSearchText(code);                       // loads and searches
//   list.lblIndicator->SetCaption("frmFilmsReleased"); // the receiving window, if not the inventory
//   list.Show(platform::vbModal);

#include "lookups/picklist.h"

#include <QString>

#include <functional>
#include <map>

class frmSearchRadTech : public lookups::PickList {
    RAD_PICK_LIST(frmSearchRadTech)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Frame, fraList);
    RAD_CONTROL(FlexGrid, grdSelect);
    RAD_CONTROL(Label, lblTotal);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(Label, lblIndicator);

    // Stores the text and puts it into the search box, which loads the
    // window, and loading searches: the list is filled before the showing.
    void SetSearchText(const QString &text);
    const QString &SearchText() const { return searchText_; }

    // Where a pick goes: the receiving window's writer of code and name, by
    // caller tag. "" serves every tag without a writer of its own (the film
    // inventory). Each receiving window installs its writer.
    using Receiver = std::function<void(const QString &code, const QString &name)>;
    static void SetReceiver(const QString &tag, Receiver receiver);

    void ListRadTechs() { RunList(); }

protected:
    void Design() override;
    void Form_Load() override;

private:
    static std::map<QString, Receiver> &receivers();
    QString searchText_;
};
