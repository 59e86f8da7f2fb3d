// Twin windows built on one window class of the program's own: the shared
// controls and handlers live in the base, each window adds its own controls
// and a few steps of its own.
#include "support/forms_fixture.h"

#include "platform/forms/forms.h"

#include <QStringList>

using namespace platform;

namespace {

class frmTwinBase : public Form {
public:
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(FlexGrid, grdTable);

    QStringList Steps;
    int Loads = 0;

protected:
    explicit frmTwinBase(const QString &name) : Form(name) {}

    void Design() override
    {
        Move(0, 0, 6000, 4000);
        grdTable->SetCols(4);
        grdTable->SetRows(2);
        cmdSave->SetCaption("&Save");
        cmdSave->Click = [this] { Steps << QStringLiteral("save:") + SaveTitle(); };
        Steps << QStringLiteral("base design");
    }
    void Form_Load() override
    {
        ++Loads;
        LoadModeStep();
    }
    // The windows' own steps.
    virtual void LoadModeStep() = 0;
    virtual QString SaveTitle() const = 0;
};

class frmTwinIn : public frmTwinBase {
    RAD_FORM_DERIVED(frmTwinIn, frmTwinBase)
public:
    RAD_CONTROL(TextBox, txtAdmNo);

protected:
    void Design() override
    {
        frmTwinBase::Design();
        SetCaption("In-Patient");
        txtAdmNo->SetText("100001");
        Steps << QStringLiteral("in design");
    }
    void LoadModeStep() override { Steps << QStringLiteral("in load"); }
    QString SaveTitle() const override { return QStringLiteral("IPD"); }
};

class frmTwinOut : public frmTwinBase {
    RAD_FORM_DERIVED(frmTwinOut, frmTwinBase)
public:
    RAD_CONTROL(TextBox, txtOPDNo);

protected:
    void Design() override
    {
        frmTwinBase::Design();
        SetCaption("Out-Patient");
        Steps << QStringLiteral("out design");
    }
    void LoadModeStep() override { Steps << QStringLiteral("out load"); }
    QString SaveTitle() const override { return QStringLiteral("OPD"); }
};

class DerivedForms : public FormsTest {};

TEST_F(DerivedForms, EachTwinIsAWindowOfItsOwnWithTheSharedControls)
{
    frmTwinIn &in = frmTwinIn::Default();
    frmTwinOut &out = frmTwinOut::Default();
    EXPECT_EQ(&in, &frmTwinIn::Default());
    EXPECT_NE(static_cast<Form *>(&in), static_cast<Form *>(&out));
    EXPECT_EQ(in.Name(), "frmTwinIn");
    EXPECT_EQ(out.Name(), "frmTwinOut");

    // Touching a shared control loads the window: the base's design, then
    // the window's own, then the window's own loading step.
    EXPECT_EQ(in.grdTable->Cols(), 4);
    EXPECT_EQ(in.Steps, QStringList({"base design", "in design", "in load"}));
    EXPECT_EQ(in.txtAdmNo->Text(), "100001");
    EXPECT_FALSE(out.IsLoaded());

    out.txtEntry->SetText("XR001");
    EXPECT_EQ(out.Steps, QStringList({"base design", "out design", "out load"}));
    EXPECT_EQ(out.Caption(), "Out-Patient");
    EXPECT_EQ(in.txtEntry->Text(), ""); // each window its own controls

    // A shared handler reaches the window's own step.
    ui::Click(in.cmdSave);
    ui::Click(out.cmdSave);
    EXPECT_TRUE(in.Steps.contains("save:IPD"));
    EXPECT_TRUE(out.Steps.contains("save:OPD"));

    // The shared controls come first in the window's controls.
    const auto controls = in.Controls();
    ASSERT_EQ(controls.size(), 4u);
    EXPECT_EQ(controls.front(), static_cast<ControlEvents *>(in.txtEntry.get()));
    EXPECT_EQ(controls.back(), static_cast<ControlEvents *>(in.txtAdmNo.get()));
}

TEST_F(DerivedForms, ATwinUnloadsAndLoadsAfreshLikeAnyWindow)
{
    frmTwinIn &in = frmTwinIn::Default();
    in.txtEntry->SetText("typed");
    ASSERT_TRUE(in.Unload());
    EXPECT_FALSE(in.IsLoaded());
    EXPECT_EQ(in.Loads, 1);

    in.Steps.clear();
    EXPECT_EQ(in.txtEntry->Text(), ""); // built afresh
    EXPECT_EQ(in.Loads, 2);
    EXPECT_EQ(in.Steps, QStringList({"base design", "in design", "in load"}));
}

TEST_F(DerivedForms, ATwinShowsModalThroughTheDialogs)
{
    dialogs.OnShow<frmTwinOut>([](frmTwinOut &w) {
        EXPECT_TRUE(w.IsShownModal());
        w.Hide();
    });
    frmTwinOut::Default().Show(vbModal);
    EXPECT_FALSE(frmTwinOut::Default().isVisible());
}

} // namespace
