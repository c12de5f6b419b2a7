/*
 * Implements a top-level window on top of TCustomControl: its streamed properties, reading from a
 * resource, showing, closing and the icon. The window is reached through Host(), which may be
 * null, so a title or icon set early is handed over when the window is created. Show sets Visible,
 * and VisibleChanged then makes the window and raises OnShow. Constructor and destructor keep a
 * shared list of living forms, which a change of the application's icon walks.
 */
#include "forms/Form.h"

#include "classes/ClassBuilder.h"
#include "classes/GraphicsProperties.h"
#include "classes/Reader.h"
#include "controls/WindowHost.h"
#include "forms/Application.h"
#include "forms/Resources.h"

#include <algorithm>

namespace kt {

namespace {

// The names must stand in the order of the enumerators in Form.h, because StaticClass passes the
// defaults as the enumerators' plain numbers. The same holds for the two tables below.
const TTypeInfo& BorderStyleInfo() {
    static const TTypeInfo info =
        MakeEnumType("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                          "bsToolWindow", "bsSizeToolWin"});
    return info;
}

const TTypeInfo& PositionInfo() {
    static const TTypeInfo info =
        MakeEnumType("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly",
                                   "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                   "poMainFormCenter", "poOwnerFormCenter"});
    return info;
}

const TTypeInfo& WindowStateInfo() {
    static const TTypeInfo info =
        MakeEnumType("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    return info;
}

// Every form that exists, for the ones that show the application's icon.
std::vector<TForm*>& AllForms() {
    // Built on first use, so a form constructed during static initialisation still finds a list to
    // join.
    static std::vector<TForm*> forms;
    return forms;
}

} // namespace

// The defaults given here must agree with the field initialisers and the constructor (Visible
// false, Color clBtnFace, Scaled true), because a property left out of a stream keeps its
// constructed value.
const TClassInfo& TForm::StaticClass() {
    using C = TForm;
    static const auto info =
        TClassBuilder<C>("TForm")
            .Integer("ClientWidth", &C::ClientWidth, &C::SetClientWidth, NoDefault)
            .NotStored()
            .Integer("ClientHeight", &C::ClientHeight, &C::SetClientHeight, NoDefault)
            .NotStored()
            .Boolean("AutoScroll", &C::AutoScroll, &C::SetAutoScroll, true)
            .Enum("BorderStyle", BorderStyleInfo(), &C::BorderStyle, &C::SetBorderStyle,
                  std::optional<int64_t>(int64_t(TFormBorderStyle::bsSizeable)))
            .Publish("Caption")
            .Publish("Color", int64_t(clBtnFace))
            .Publish("Enabled")
            .Publish("Font")
            .Publish("ParentFont", false)
            .Object("Icon", [](C& c) -> TIcon& { return c.Icon(); })
            .Boolean("KeyPreview", &C::KeyPreview, &C::SetKeyPreview, false)
            .Boolean("OldCreateOrder", &C::OldCreateOrder, &C::SetOldCreateOrder, NoDefault)
            .Publish("PopupMenu")
            .Enum("Position", PositionInfo(), &C::Position, &C::SetPosition,
                  std::optional<int64_t>(int64_t(TPosition::poDesigned)))
            .Boolean("Scaled", &C::Scaled, &C::SetScaled, true)
            .Publish("ShowHint")
            .Publish("Visible", false)
            .Enum("WindowState", WindowStateInfo(), &C::WindowState, &C::SetWindowState,
                  std::optional<int64_t>(int64_t(TWindowState::wsNormal)))
            .Publish("OnClick")
            .Event(
                "OnClose", [](const C& c) { return c.OnClose; },
                [](C& c, TCloseEvent e) { c.OnClose = e; })
            .Event(
                "OnCreate", [](const C& c) { return c.OnCreate; },
                [](C& c, TNotifyEvent e) { c.OnCreate = e; })
            .Event(
                "OnDestroy", [](const C& c) { return c.OnDestroy; },
                [](C& c, TNotifyEvent e) { c.OnDestroy = e; })
            .Publish("OnKeyDown")
            .Publish("OnKeyPress")
            .Publish("OnKeyUp")
            .Publish("OnMouseDown")
            .Publish("OnMouseMove")
            .Publish("OnMouseUp")
            .Event(
                "OnPaint", [](const C& c) { return c.OnPaint; },
                [](C& c, TNotifyEvent e) { c.OnPaint = e; })
            .Publish("OnResize")
            .Event(
                "OnShow", [](const C& c) { return c.OnShow; },
                [](C& c, TNotifyEvent e) { c.OnShow = e; })
            .Integer("PixelsPerInch", &C::PixelsPerInch, &C::SetPixelsPerInch, NoDefault)
            .Integer("TextHeight", &C::TextHeight, &C::SetTextHeight, NoDefault)
            .Build();
    return *info;
}

TForm::TForm(TComponent* owner) : TCustomControl(owner) {
    SetVisible(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    // Editing the icon in place reaches the window through this hook; while there is no window,
    // IconChanged does nothing.
    m_icon.OnChange = [this] { IconChanged(); };
    AllForms().push_back(this);
}

TForm::~TForm() {
    // Leaves the list first, so an application icon change made by an OnDestroy handler no longer
    // reaches this form.
    std::erase(AllForms(), this);
    // Handlers may look at the controls, which the owner frees after this body.
    OnDestroy(this);
}

// A missing resource is reported as false, not as an error; the form then keeps the state its
// constructor gave it.
bool TForm::ReadFormResource() {
    auto data = FindResource(ClassName());
    if (!data)
        return false;
    ReadComponentFromStream(*data, this);
    return true;
}

// The constructor's 320 x 240 gives 320 - 8 = 312 by 240 - 8 - 19 = 213. A form smaller than its
// frame gets an empty client area, never a negative one.
TRect TForm::ClientRect() const {
    return {0, 0, std::max(0, Width() - 2 * FrameWidth),
            std::max(0, Height() - 2 * FrameWidth - CaptionHeight)};
}

void TForm::SetPixelsPerInch(int value) {
    if (value == m_pixelsPerInch)
        return;
    m_pixelsPerInch = value;
}

void TForm::SetTextHeight(int value) {
    if (value == m_textHeight)
        return;
    m_textHeight = value;
}

// Assigns the form's font to the canvas before measuring, and the canvas keeps that font
// afterwards.
int TForm::MeasureTextHeight() {
    Canvas().Font().Assign(Font());
    return Canvas().TextHeight("0");
}

void TForm::ReadState(TReader& reader) {
    // Must come first: Scaled, TextHeight and the font tested below are filled in from the stream.
    TCustomControl::ReadState(reader);
    // Laid out with a font that measured TextHeight; scale the controls to the font we have.
    if (!m_scaled || m_textHeight <= 0)
        return;
    const int actual = MeasureTextHeight();
    if (actual <= 0 || actual == m_textHeight)
        return;
    // The ratio is measured height over designed height: with TextHeight 13 and a measured 16, a
    // length of 130 becomes 160.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ChangeScale(actual, m_textHeight);
    // Records the font the controls now fit, so they are not scaled again unless a stream sets
    // another TextHeight.
    m_textHeight = actual;
}

void TForm::Show() {
    SetVisible(true);
    // Host() is asked only now because making the form visible is what creates the window.
    if (TWindowHost* host = Host())
        host->Activate();
}

void TForm::VisibleChanged() {
    if (Visible()) {
        // Host() is used unchecked on the next line, so the window has to exist by then. Hiding,
        // in contrast, creates nothing.
        HandleNeeded();
        Host()->GetPlatform().ShowWindow(Host()->Window(), true);
        Invalidate();
        OnShow(this);
    } else if (TWindowHost* host = Host()) {
        host->GetPlatform().ShowWindow(host->Window(), false);
    }
}

// Without a window there is nothing to update; CreateParams passes the caption on later.
void TForm::TextChanged() {
    if (TWindowHost* host = Host())
        host->GetPlatform().SetWindowTitle(host->Window(), Caption());
}

void TForm::Close() {
    // A form without an OnClose handler hides, or ends the application if it is the main form. A
    // handler vetoes the close by setting caNone.
    TCloseAction action = caHide;
    OnClose(this, action);
    if (action == caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TWinControl* TForm::ActiveControl() const {
    TWindowHost* host = Host();
    return host ? host->Focus() : nullptr;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control)
        control->SetFocus();
}

void TForm::CreateParams(WindowSpec& spec) {
    TCustomControl::CreateParams(spec);
    spec.Title = Caption();
    spec.Resizable = false;
}

void TForm::CreateWnd() {
    // The base call creates the window; before it, IconChanged would find no handle and leave the
    // icon unset.
    TCustomControl::CreateWnd();
    IconChanged();
}

void TForm::IconChanged() {
    // Only a form without a parent sets a window icon.
    if (HandleAllocated() && !Parent())
        Host()->SetIcon(m_icon.Empty() ? Application->Icon() : m_icon);
}

const std::vector<TForm*>& TForm::Forms() {
    return AllForms();
}

void TForm::ApplicationIconChanged() {
    for (TForm* form : AllForms())
        if (form->m_icon.Empty())
            form->IconChanged();
}

void TForm::Paint() {
    OnPaint(this);
}

void TForm::Dispatch(TMessage& message) {
    // A close message takes the same path as a call to Close, so OnClose can refuse it, and the
    // base class does not see it.
    if (message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    TCustomControl::Dispatch(message);
}

} // namespace kt
