/*
 * Ties a form's stored state to its streamed properties and to the window that shows it. Setters
 * store a value first and pass it to the window host if there is one; before that, the fields wait
 * until CreateWnd and CreateParams read them. Reading a stream runs through ReadState and a change
 * of screen resolution through ScaleForPPI, and both resize by ChangeScale. Showing runs through
 * VisibleChanged, which makes the window, places it the first time and then raises OnShow. A list
 * shared by all forms lets a change of the application's icon reach those without their own.
 */
#include "kt/forms/Form.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/FormStream.h"
#include "kt/classes/GraphicsProperties.h"
#include "kt/classes/Reader.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
#include "kt/forms/Resources.h"
#include "kt/forms/Screen.h"

#include <algorithm>

namespace kt {

namespace {

const TTypeInfo& BorderStyleInfo() {
    static const TTypeInfo info =
        MakeEnumType("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                          "bsToolWindow", "bsSizeToolWin"});
    return info;
}

// The names stand in the order of TPosition's enumerators and carry no values, so a new position
// must go at the same place in both.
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

const TTypeInfo& BorderIconsInfo() {
    // A static of its own, made before the set type that is built from it and so destroyed after
    // it.
    static const TTypeInfo icon =
        MakeEnumType("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    static const TTypeInfo info = MakeSetType("TBorderIcons", icon);
    return info;
}

WindowShowState ShowStateOf(TWindowState state) {
    switch (state) {
    case TWindowState::wsMinimized:
        return WindowShowState::Minimized;
    case TWindowState::wsMaximized:
        return WindowShowState::Maximized;
    case TWindowState::wsNormal:
        break;
    }
    return WindowShowState::Normal;
}

// Every form that exists, for the ones that show the application's icon.
std::vector<TForm*>& AllForms() {
    // Made on the first call, so a form constructed during static initialisation finds it ready.
    static std::vector<TForm*> forms;
    return forms;
}

} // namespace

const TClassInfo& TForm::StaticClass() {
    using C = TForm;
    // The defaults repeat what the constructor and the member initialisers set (Visible false,
    // ParentFont false, clBtnFace, bsSizeable), so change both together. Icon goes through a
    // lambda because its const and non-const overloads make a plain member pointer ambiguous.
    static const auto info =
        TClassBuilder<C>("TForm")
            .Integer("ClientWidth", &C::ClientWidth, &C::SetClientWidth, NoDefault)
            .NotStored()
            .Integer("ClientHeight", &C::ClientHeight, &C::SetClientHeight, NoDefault)
            .NotStored()
            .Boolean("AutoScroll", &C::AutoScroll, &C::SetAutoScroll, true)
            .Set("BorderIcons", BorderIconsInfo(), &C::BorderIcons, &C::SetBorderIcons,
                 TBorderIcons{biSystemMenu, biMinimize, biMaximize})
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
            .Event("OnClose", &C::OnClose)
            .Event("OnCreate", &C::OnCreate)
            .Event("OnDestroy", &C::OnDestroy)
            .Publish("OnKeyDown")
            .Publish("OnKeyPress")
            .Publish("OnKeyUp")
            .Publish("OnMouseDown")
            .Publish("OnMouseMove")
            .Publish("OnMouseUp")
            .Event("OnPaint", &C::OnPaint)
            .Publish("OnResize")
            .Event("OnShow", &C::OnShow)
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
    m_icon.OnChange = [this] { IconChanged(); };
    AllForms().push_back(this);
}

TForm::~TForm() {
    // Leaves the list first, so that an icon change made by an OnDestroy handler called below no
    // longer reaches this form.
    std::erase(AllForms(), this);
    // A form freed directly, not by its owner.
    if (!Destroying())
        TForm::BeforeDestruction();
}

void TForm::BeforeDestruction() {
    // Before the handlers bound to the form are dropped; the controls are still there.
    OnDestroy(this);
    TCustomControl::BeforeDestruction();
}

bool TForm::ReadFormResource() {
    auto data = FindResource(ClassName());
    if (!data)
        return false;
    // Registered as compiled, with or without the resource header formconv --header writes.
    ReadComponentFromStream(FormStreamOf(*data), this);
    return true;
}

// Worked out from the outer size, not asked of the window, so it holds before a window exists. A
// bsSizeable form of 320 x 240 gives 312 x 213; a frame larger than the form gives 0, not a
// negative size.
TRect TForm::ClientRect() const {
    const TFormFrame f = FormFrame(m_borderStyle, m_borderIcons);
    return {0, 0, std::max(0, Width() - f.Left - f.Right),
            std::max(0, Height() - f.Top - f.Bottom)};
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == m_borderStyle)
        return;
    // Stored before FrameChanged, which reads the new style back through ClientWidth and
    // CreateParams.
    m_borderStyle = value;
    FrameChanged();
}

void TForm::SetBorderIcons(TBorderIcons value) {
    if (value == m_borderIcons)
        return;
    m_borderIcons = value;
    FrameChanged();
}

void TForm::FrameChanged() {
    if (Loading())
        return;
    // The outer size stays, so the window needs a new client size along with its new style: 320 x
    // 240 going from bsSizeable to bsDialog changes from 312 x 213 to 314 x 215.
    if (TWindowHost* host = Host()) {
        WindowSpec spec;
        CreateParams(spec);
        host->SetStyle(spec);
        host->Resize(ClientWidth(), ClientHeight());
    }
    // The bounds did not change, yet the client area did, so the aligned controls and the WM_SIZE
    // handling have to be told here.
    Realign();
    if (HandleAllocated())
        Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
}

void TForm::SetWindowState(TWindowState value) {
    if (value == m_windowState)
        return;
    m_windowState = value;
    if (TWindowHost* host = Host(); host && !Loading())
        host->SetState(ShowStateOf(value));
}

// Writes the field directly: SetWindowState would send the state back to the window that has just
// reported it.
void TForm::WindowStateChanged(WindowShowState state) {
    switch (state) {
    case WindowShowState::Minimized:
        m_windowState = TWindowState::wsMinimized;
        break;
    case WindowShowState::Maximized:
        m_windowState = TWindowState::wsMaximized;
        break;
    case WindowShowState::Normal:
        m_windowState = TWindowState::wsNormal;
        break;
    }
}

// Each field is tested by itself, since SetPixelsPerInch may have replaced the marker in the first
// and left it in the second.
void TForm::TakeScreenPixelsPerInch() const {
    if (m_pixelsPerInch == kScreenPixelsPerInch)
        m_pixelsPerInch = Screen->PixelsPerInch();
    if (m_lowestPixelsPerInch == kScreenPixelsPerInch)
        m_lowestPixelsPerInch = Screen->PixelsPerInch();
}

int TForm::PixelsPerInch() const {
    TakeScreenPixelsPerInch();
    return m_pixelsPerInch;
}

void TForm::SetPixelsPerInch(int value) {
    if (value == m_pixelsPerInch)
        return;
    // Scales nothing; ReadState compares the stored value with the screen's once the whole stream
    // is read.
    m_pixelsPerInch = value;
}

void TForm::SetTextHeight(int value) {
    if (value == m_textHeight)
        return;
    m_textHeight = value;
}

int TForm::MeasureTextHeight() {
    // The canvas may hold another font from earlier drawing, so the form's is assigned before
    // measuring.
    Canvas().Font().Assign(Font());
    return Canvas().TextHeight("0");
}

void TForm::ReadState(TReader& reader) {
    m_pixelsPerInch = kScreenPixelsPerInch; // unless the stream says otherwise
    TCustomControl::ReadState(reader);
    const int screen = Screen->PixelsPerInch();
    if (m_pixelsPerInch == kScreenPixelsPerInch)
        m_pixelsPerInch = screen;
    // A stored 96 on a screen of 144 gives 96; a stored value of 0 or below counts as unknown and
    // gives the screen's.
    m_lowestPixelsPerInch = m_pixelsPerInch > 0 ? std::min(m_pixelsPerInch, screen) : screen;
    if (!m_scaled)
        return;
    // Laid out with a font that measured TextHeight; scale the controls to the font we have.
    if (m_textHeight > 0) {
        // Measured before the resolution step below, while the font still has its stored size.
        // With 13 stored and 16 measured, the controls grow by 16/13; the form's own font and
        // client size stay.
        const int actual = MeasureTextHeight();
        if (actual > 0 && actual != m_textHeight) {
            for (int i = 0; i < ControlCount(); ++i)
                Controls(i)->ChangeScale(actual, m_textHeight);
            m_textHeight = actual;
        }
    }
    if (m_pixelsPerInch <= 0 || m_pixelsPerInch == screen)
        return;
    ChangeScale(screen, m_pixelsPerInch);
    m_pixelsPerInch = screen;
    // What the font measures now, so that the form written back reads again unchanged.
    if (m_textHeight > 0)
        m_textHeight = MeasureTextHeight();
}

void TForm::ChangeScale(int M, int D) {
    if (M == D)
        return;
    // The client area is scaled, not the outer size, because the frame keeps its width: 96 to 144
    // takes a client width of 312 to 468, and the outer width from 320 to 476. D must not be 0;
    // the callers here check that.
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ChangeScale(M, D);
    // By the height: sizes are whole points, and -11 pixels (8 points) doubled would be -21.
    Font().SetHeight(MulDiv(Font().Height(), M, D));
    SetClientSize(MulDiv(clientWidth, M, D), MulDiv(clientHeight, M, D));
}

void TForm::ScaleForPPI(int newPPI) {
    // Replaces the marker with a real resolution before the comparison below.
    TakeScreenPixelsPerInch();
    if (!m_scaled || newPPI <= 0 || newPPI == m_pixelsPerInch)
        return;
    if (m_pixelsPerInch > 0) {
        const int from = m_pixelsPerInch;
        // Going through the lowest resolution keeps rounding from piling up. A form read at 96 and
        // now at 144 reaches 192 by 144 to 96, then 96 to 192. When base equals from, the first
        // ChangeScale returns at once.
        const int base = m_lowestPixelsPerInch > 0 ? std::min(m_lowestPixelsPerInch, from) : from;
        ChangeScale(base, from);
        ChangeScale(newPPI, base);
        m_lowestPixelsPerInch = std::min(base, newPPI);
    } else {
        m_lowestPixelsPerInch = newPPI; // laid out for no known resolution: taken as it is
    }
    m_pixelsPerInch = newPPI;
    Invalidate();
}

void TForm::Show() {
    SetVisible(true);
    // Outside VisibleChanged, so Show on a form that is already visible still activates its
    // window.
    if (TWindowHost* host = Host())
        host->Activate();
}

void TForm::VisibleChanged() {
    TCustomControl::VisibleChanged();
    if (Visible()) {
        // Host() is used without a check below, so the window must exist by then. Hiding makes
        // none.
        HandleNeeded();
        if (!m_shownOnce) {
            PlaceOnScreen(); // the size may have changed since the window was made
            m_shownOnce = true;
        }
        Host()->ShowWindow(true);
        Invalidate();
        OnShow(this);
    } else if (TWindowHost* host = Host()) {
        host->ShowWindow(false);
    }
}

void TForm::TextChanged() {
    // Without a window nothing is lost: CreateParams takes the caption when one is made.
    if (TWindowHost* host = Host())
        host->SetTitle(Caption());
}

void TForm::Close() {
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

void TForm::CreateWnd() {
    // Placed before the inherited call, so the window is made with the final bounds; the icon
    // follows it because IconChanged does nothing without a window.
    if (!m_shownOnce)
        PlaceOnScreen();
    TCustomControl::CreateWnd();
    IconChanged();
}

void TForm::CreateParams(WindowSpec& spec) {
    TCustomControl::CreateParams(spec);
    spec.Title = Caption();
    const TFormFrame frame = FormFrame(m_borderStyle, m_borderIcons);
    spec.Resizable = frame.Resizable;
    spec.Decorated = frame.Decorated;
    spec.Role = frame.Role;
    spec.TitleButtons = frame.TitleButtons;
    // For the other positions the form's own Left and Top count, poDefaultSizeOnly included.
    spec.PlacedByPlatform =
        m_position == TPosition::poDefault || m_position == TPosition::poDefaultPosOnly;
    spec.State = ShowStateOf(m_windowState);
}

void TForm::IconChanged() {
    // A form without a window gets its icon from CreateWnd later; one inside a parent control is
    // not given any.
    if (!HandleAllocated() || Parent())
        return;
    if (!m_icon.Empty())
        Host()->SetIcon(m_icon);
    else if (!Application->m_iconPending) // else it comes once loaded
        Host()->SetIcon(Application->m_icon);
}

// The live list, not a copy: making or freeing a form while walking it invalidates the iteration.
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
    if (message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    if (message.Msg == WM_DPICHANGED) {
        // The message packs the horizontal and vertical resolution into WParam; the low half is
        // taken, so 0x00900090 means 144.
        ScaleForPPI(LParamX(intptr_t(message.WParam)));
        return;
    }
    TCustomControl::Dispatch(message);
}

} // namespace kt
