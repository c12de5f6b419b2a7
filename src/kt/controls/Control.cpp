/*
 * Implements the behaviour shared by controls: place and size, values taken over from the parent,
 * and mouse and context-menu messages turned into events. A message enters through Perform or
 * WndProc, Dispatch picks a handler by its id, and the handler calls a virtual method that raises
 * the event. Setters return early when nothing changes; the others store the value and call a hook
 * such as ColorChanged, whose default asks for a repaint. Colour, font and hint showing flow down
 * the tree through ForEachChild until a control has its own value. Geometry goes through
 * SetBounds, which ends in Placed so that anchors and the parent's alignment follow.
 */
#include "kt/controls/Control.h"

#include "kt/classes/GraphicsProperties.h"
#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"

namespace kt {

namespace {

// Built on the first call and kept for the life of the program, so the reference handed out stays
// valid. The two helpers below work the same way.
const TTypeInfo& HelpTypeInfo() {
    static const TTypeInfo info = MakeEnumType("THelpType", {"htKeyword", "htContext"});
    return info;
}

const TTypeInfo& AlignInfo() {
    static const TTypeInfo info = MakeEnumType(
        "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
    return info;
}

const TTypeInfo& AnchorsInfo() {
    // Static like the set type built from it, so the element type lasts as long as the set type
    // does.
    static const TTypeInfo kind =
        MakeEnumType("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
    static const TTypeInfo info = MakeSetType("TAnchors", kind);
    return info;
}

} // namespace

const TClassInfo& TControl::StaticClass() {
    using C = TControl;
    // Stored and Unpublished apply to the property declared just before them. The defaults given
    // here match the initial values of the fields, for example true for Visible and false for
    // ParentColor; change both together. Align comes before Anchors, and SetAlign overwrites the
    // anchors, so a reader that applied them the other way round would lose the stored anchors.
    static const auto info =
        TClassBuilder<C>("TControl")
            .Integer("Left", &C::Left, &C::SetLeft, NoDefault)
            .Integer("Top", &C::Top, &C::SetTop, NoDefault)
            .Integer("Width", &C::Width, &C::SetWidth, NoDefault)
            .Integer("Height", &C::Height, &C::SetHeight, NoDefault)
            .Cursor("Cursor", &C::Cursor, &C::SetCursor, crDefault)
            .String("Hint", &C::Hint, &C::SetHint)
            .Enum("HelpType", HelpTypeInfo(), &C::HelpType, &C::SetHelpType,
                  std::optional<int64_t>(htContext))
            .String("HelpKeyword", &C::HelpKeyword, &C::SetHelpKeyword)
            .Integer("HelpContext", &C::HelpContext, &C::SetHelpContext, 0)
            // Declared here for descendants to publish.
            .Enum("Align", AlignInfo(), &C::Align, &C::SetAlign, std::optional<int64_t>(alNone))
            .Unpublished()
            .Set("Anchors", AnchorsInfo(), &C::Anchors, &C::SetAnchors, NoDefault)
            .Stored([](const C& c) { return c.Anchors() != AnchorsOfAlign(c.Align()); })
            .Unpublished()
            .Boolean("Enabled", &C::Enabled, &C::SetEnabled, true)
            .Unpublished()
            .Boolean("Visible", &C::Visible, &C::SetVisible, true)
            .Unpublished()
            .Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true)
            .Unpublished()
            .Boolean("ShowHint", &C::ShowHint, &C::SetShowHint, NoDefault)
            .Stored([](const C& c) { return !c.ParentShowHint(); })
            .Unpublished()
            .Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
            .Unpublished()
            .Color("Color", &C::Color, &C::SetColor, clWindow)
            .Stored([](const C& c) { return !c.ParentColor(); })
            .Unpublished()
            .Boolean("ParentColor", &C::ParentColor, &C::SetParentColor, false)
            .Unpublished()
            .Object("Font", [](C& c) -> TFont& { return c.Font(); })
            .Unpublished()
            .Boolean("ParentFont", &C::ParentFont, &C::SetParentFont, true)
            .Unpublished()
            .String("Caption", &C::Caption, &C::SetCaption)
            .Unpublished()
            .String("Text", &C::Text, &C::SetText)
            .Unpublished()
            .Event("OnClick", &C::OnClick)
            .Unpublished()
            .Event("OnDblClick", &C::OnDblClick)
            .Unpublished()
            .Event("OnContextPopup", &C::OnContextPopup)
            .Unpublished()
            .Event("OnMouseDown", &C::OnMouseDown)
            .Unpublished()
            .Event("OnMouseMove", &C::OnMouseMove)
            .Unpublished()
            .Event("OnMouseUp", &C::OnMouseUp)
            .Unpublished()
            .Event("OnMouseWheel", &C::OnMouseWheel)
            .Unpublished()
            .Event("OnMouseWheelDown", &C::OnMouseWheelDown)
            .Unpublished()
            .Event("OnMouseWheelUp", &C::OnMouseWheelUp)
            .Unpublished()
            .Event("OnResize", &C::OnResize)
            .Unpublished()
            .Build();
    return *info;
}

const TClassInfo& TPopupMenuBase::StaticClass() {
    // Registers the class with no properties of its own.
    static const auto info = TClassBuilder<TPopupMenuBase>("TPopupMenuBase").Build();
    return *info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // Runs on a change to the font, including one made through the reference that Font() returns.
    // Such a change cuts the tie to the parent's font, unless ParentFontChanged is doing the
    // copying and has set m_fontFromParent.
    m_font.OnChange = [this] {
        if (!m_fontFromParent)
            m_parentFont = false;
        FontChanged();
        // While loading, Loaded hands the font on once the whole tree is read.
        if (!Loading())
            ForEachChild([](TControl& c) { c.ParentFontChanged(); });
    };
}

TControl::~TControl() {
    // Takes the control out of its parent's list, which would otherwise keep a pointer to a
    // destroyed object.
    if (m_parent)
        m_parent->RemoveControl(this);
}

// Does not assign m_parent itself but leaves the link to RemoveControl and InsertControl of the
// parents involved. Null just takes the control off its parent. The checks come before the
// removal, so a refused parent leaves the control where it was.
void TControl::SetParent(TWinControl* value) {
    if (value == m_parent)
        return;
    if (value == this)
        throw EInvalidOperation("A control cannot be its own parent");
    // Climbs from the new parent to the root looking for this control. A cycle would make walks up
    // the parents, such as TopLevel and WindowOrigin, run without end.
    for (TWinControl* p = value; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation("A control cannot be a child of its own child");
    if (m_parent)
        m_parent->RemoveControl(this);
    if (value)
        value->InsertControl(this);
}

// The one way to change place or size: SetLeft, SetWidth, SetClientSize and ChangeScale end here.
// The fields are written before BoundsChanged and Placed, as both read the new values.
void TControl::SetBounds(int left, int top, int width, int height) {
    const int limit = MaxExtent();
    // Checked before anything is stored, so a throw leaves the control unchanged. With the base
    // limit of 1 << 20, a width of 1048576 passes and 1048577 throws.
    if (width < 0 || height < 0 || width > limit || height > limit)
        throw EInvalidOperation("Invalid control size " + IntToStr(width) + " x " +
                                IntToStr(height) + " for " +
                                (Name().empty() ? ClassName() : Name()));
    // A pure move does not ask CanResize. The proposal goes in as copies that CanResize may
    // adjust; on a refusal the old size is put back and the new left and top still apply.
    if ((width != m_width || height != m_height) && SizeReportsEnabled() && !Destroying()) {
        int w = width, h = height;
        if (!CanResize(w, h)) {
            w = m_width;
            h = m_height;
        }
        width = w;
        height = h;
    }
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    const TRect old = BoundsRect();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    BoundsChanged(old);
    Placed();
}

// Records the distances to the parent's edges for the anchors. It stops while the parent is
// aligning, since a move made by the parent would otherwise replace the distances it works from.
void TControl::Placed() {
    if (!m_parent || m_parent->m_aligning || Loading())
        return;
    const TRect client = m_parent->ClientRect();
    // In a client area of 200 x 100, a control at (10, 20) sized 50 x 30 gets Right = 200 - 10 -
    // 50 = 140 and Bottom = 100 - 20 - 30 = 50. The cast on the first operand makes the whole
    // subtraction 64 bits wide.
    m_anchorPlace = {.Left = m_left,
                     .Top = m_top,
                     .Right = int64_t(client.Width()) - m_left - m_width,
                     .Bottom = int64_t(client.Height()) - m_top - m_height,
                     .ParentWidth = client.Width(),
                     .ParentHeight = client.Height(),
                     .Valid = true};
    if (m_align != alNone && m_align != alCustom)
        m_parent->Realign();
}

// Replaces the anchors with those of the new alignment, so custom anchors have to be set after
// Align. Placed realigns the parent for docked values but not for alNone and alCustom, hence the
// extra call at the end.
void TControl::SetAlign(TAlign value) {
    if (value == m_align)
        return;
    m_align = value;
    m_anchors = AnchorsOfAlign(value);
    Placed();
    // Leaving the aligned ones: they take up the room.
    if (m_parent && (value == alNone || value == alCustom))
        m_parent->Realign();
}

void TControl::SetAnchors(TAnchors value) {
    if (value == m_anchors)
        return;
    m_anchors = value;
    Placed();
}

// Invalidates both rectangles in the parent: the old one to uncover what lay behind, the new one
// to draw the control in its new place. Resize follows only a change of size, not a move.
void TControl::BoundsChanged(const TRect& oldBounds) {
    if (m_parent && m_visible) {
        m_parent->InvalidateRect(oldBounds, true);
        m_parent->InvalidateRect(BoundsRect(), true);
    }
    if ((oldBounds.Width() != m_width || oldBounds.Height() != m_height) && SizeReportsEnabled())
        Resize();
}

void TControl::SetClientSize(int width, int height) {
    const TRect client = ClientRect();
    // Keeps the difference between outer and client size. A control of 210 x 130 with a client
    // area of 200 x 100, asked for 300 x 150, becomes 310 x 180.
    SetBounds(m_left, m_top, m_width - client.Width() + width, m_height - client.Height() + height);
}

// VisibleChanging runs while Visible() still gives the old value, VisibleChanged after the parent
// has been told.
void TControl::SetVisible(bool value) {
    if (value == m_visible)
        return;
    VisibleChanging();
    m_visible = value;
    // Goes to the parent directly because Invalidate does nothing for a hidden control, and hiding
    // needs the area repainted too.
    if (m_parent)
        m_parent->InvalidateRect(BoundsRect(), true);
    // An aligned control takes its room, or leaves it, in the parent.
    if (m_parent && m_align != alNone)
        m_parent->Realign();
    VisibleChanged();
}

// Looks at the control's own flag and that of each parent up to the root; a control without a
// parent answers by its own flag alone.
bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->m_parent)
        if (!c->m_visible)
            return false;
    return true;
}

void TControl::SetEnabled(bool value) {
    if (value == m_enabled)
        return;
    m_enabled = value;
    // Tells the window host, if there is one, that a disabled control is gone before
    // EnabledChanged runs. Enabling needs no such notice.
    if (!value)
        if (TWinControl* top = TopLevel())
            if (TWindowHost* host = top->Host())
                host->ControlGone(this);
    EnabledChanged();
}

void TControl::SetCursor(TCursor value) {
    if (value == m_cursor)
        return;
    m_cursor = value;
}

void TControl::SetHint(const std::string& value) {
    if (value == m_hint)
        return;
    m_hint = value;
}

void TControl::SetShowHint(bool value) {
    // Cleared before the comparison, so setting the value the control already shows still detaches
    // it from the parent.
    m_parentShowHint = false;
    if (value == m_showHint)
        return;
    m_showHint = value;
    ForEachChild([](TControl& c) { c.ParentShowHintChanged(); });
}

void TControl::SetParentShowHint(bool value) {
    if (value == m_parentShowHint)
        return;
    m_parentShowHint = value;
    ParentShowHintChanged();
}

// Passes the change down by recursion. It stops at a control that has its own setting or already
// shows the parent's value, and leaves the branch below that control alone.
void TControl::ParentShowHintChanged() {
    if (!m_parentShowHint || !m_parent || m_showHint == m_parent->ShowHint())
        return;
    m_showHint = m_parent->ShowHint();
    ForEachChild([](TControl& c) { c.ParentShowHintChanged(); });
}

void TControl::SetHelpType(THelpType value) {
    if (value == m_helpType)
        return;
    m_helpType = value;
}

// A changed keyword also switches HelpType to htKeyword, and SetHelpContext switches it to
// htContext, so the last one changed decides. Setting an equal value leaves the type as it is.
void TControl::SetHelpKeyword(const std::string& value) {
    if (value == m_helpKeyword)
        return;
    m_helpKeyword = value;
    m_helpType = htKeyword;
}

void TControl::SetHelpContext(int value) {
    if (value == m_helpContext)
        return;
    m_helpContext = value;
    m_helpType = htContext;
}

// The menu is not owned. Asking for a free notification lets Notification clear the pointer when
// the menu is destroyed, and the request to the old menu is withdrawn first.
void TControl::SetPopupMenu(TPopupMenuBase* value) {
    if (value == m_popupMenu)
        return;
    if (m_popupMenu)
        m_popupMenu->RemoveFreeNotification(this);
    m_popupMenu = value;
    if (value)
        value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_popupMenu)
        m_popupMenu = nullptr;
}

void TControl::SetColor(TColor value) {
    if (value == m_color)
        return;
    m_color = value;
    // Cleared before the hooks run: from here on the colour is the control's own and
    // ParentColorChanged leaves it alone.
    m_parentColor = false;
    ColorChanged();
    ForEachChild([](TControl& c) { c.ParentColorChanged(); });
}

// Turning this on takes the parent's colour at once; turning it off keeps the present colour as
// the control's own. SetParentFont works the same way.
void TControl::SetParentColor(bool value) {
    if (value == m_parentColor)
        return;
    m_parentColor = value;
    if (value)
        ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!m_parentColor || !m_parent)
        return;
    m_color = m_parent->Color();
    ColorChanged();
}

void TControl::SetParentFont(bool value) {
    if (value == m_parentFont)
        return;
    m_parentFont = value;
    if (value)
        ParentFontChanged();
}

// Reaches the children whatever their ParentFont says, because a control with its own font is
// affected as well.
void TControl::FontFilesChanged() {
    FontChanged();
    ForEachChild([](TControl& c) { c.FontFilesChanged(); });
}

void TControl::ParentFontChanged() {
    if (!m_parentFont || !m_parent)
        return;
    // Set around Assign so that the OnChange handler does not take the copy for a change by the
    // user and clear m_parentFont.
    m_fontFromParent = true;
    m_font.Assign(m_parent->Font());
    m_fontFromParent = false;
    ForEachChild([](TControl& c) { c.ParentFontChanged(); });
}

void TControl::SetText(const std::string& value) {
    if (value == m_text)
        return;
    m_text = value;
    TextChanged();
}

// For a hidden control or one without a parent this does nothing.
void TControl::Invalidate() {
    if (m_parent && m_visible)
        m_parent->InvalidateRect(BoundsRect(), !m_controlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (TWinControl* top = TopLevel())
        if (TWindowHost* host = top->Host())
            host->Paint();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// Adds up the places of the control and its parents but stops before the root, whose own Left and
// Top do not lie within its client area. A button at (5, 5) on a panel at (10, 20) of a form gives
// (15, 25).
TPoint TControl::WindowOrigin() const {
    TPoint p;
    for (const TControl* c = this; c->m_parent; c = c->m_parent)
        p = {p.X + c->m_left, p.Y + c->m_top};
    return p;
}

// Starts with the full rectangle and cuts it by the client area of each parent. A control 50 wide
// at left 90, on a panel at left 10 with a client width of 100, spans 100 to 150; the panel ends
// at 110, so 10 columns remain.
TRect TControl::VisibleWindowRect() const {
    if (!m_parent)
        return ClientRect();
    TPoint o = WindowOrigin();
    TRect r = Bounds(o.X, o.Y, m_width, m_height);
    for (const TControl* c = m_parent; c; c = c->m_parent) {
        TPoint co = c->WindowOrigin();
        TRect cr = c->ClientRect();
        r = IntersectRect(r, {co.X, co.Y, co.X + cr.Width(), co.Y + cr.Height()});
    }
    return r;
}

TPoint TControl::ClientToWindow(TPoint p) const {
    TPoint o = WindowOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint w = ClientToWindow(p);
    const TWinControl* top = TopLevel();
    // Without a windowed control at the root there is no place on the screen to add, so the window
    // coordinates are returned.
    if (!top)
        return w;
    // The window knows where the system put it; the form's Left and Top are its wish.
    if (const TWindowHost* host = top->Host()) {
        const TRect screen = host->ScreenBounds();
        return {w.X + screen.Left, w.Y + screen.Top};
    }
    return {w.X + top->m_left, w.Y + top->m_top};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    // The conversion is a plain shift, so subtracting the screen position of the client origin
    // reverses it. With the origin at (300, 200), the point (310, 205) becomes (5 + 5, 5), that is
    // (10, 5).
    TPoint zero = ClientToScreen({0, 0});
    return {p.X - zero.X, p.Y - zero.Y};
}

// Callers test the result for null, which stands for a root that is not a windowed control.
TWinControl* TControl::TopLevel() const {
    const TControl* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return AsWinControl(const_cast<TControl*>(c));
}

// Runs the handler at once and returns when it is done; Result starts at 0, so a message that
// nobody answers gives 0.
intptr_t TControl::Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& message) {
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        WMMouseButton(message);
        break;
    case WM_MOUSEMOVE:
        WMMouseMove(message);
        break;
    case WM_CONTEXTMENU:
        WMContextMenu(message);
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        WMMouseWheel(message);
        break;
    case CM_MOUSEENTER:
        MouseEnter();
        break;
    case CM_MOUSELEAVE:
        MouseLeave();
        break;
    default:
        DefaultHandler(message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

// On a left double click DblClick comes before MouseDown, and on a release Click comes before
// MouseUp.
void TControl::WMMouseButton(TMessage& m) {
    const TShiftState shift = TShiftState::FromBits(m.WParam & 0x7F);
    const int x = LParamX(m.LParam), y = LParamY(m.LParam);
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A double click arms this as well, so its release raises Click again after DblClick.
        if (m_controlStyle.Contains(csClickEvents))
            m_clicked = true;
        if (m.Msg == WM_LBUTTONDBLCLK && m_controlStyle.Contains(csClickEvents))
            DblClick();
        MouseDown(mbLeft, shift, x, y);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, shift, x, y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        MouseDown(mbMiddle, shift, x, y);
        break;
    case WM_LBUTTONUP:
        if (m_clicked) {
            // Cleared before Click so that a release handled from within the handler does not
            // click twice. A release outside the client area drops the click but still reaches
            // MouseUp.
            m_clicked = false;
            if (ClientRect().Contains({x, y}))
                Click();
        }
        MouseUp(mbLeft, shift, x, y);
        break;
    case WM_RBUTTONUP:
        // The system's context-menu handling comes before the control sees the release.
        Perform(WM_CONTEXTMENU, 0, m.LParam);
        MouseUp(mbRight, shift, x, y);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, shift, x, y);
        break;
    }
}

void TControl::WMMouseMove(TMessage& m) {
    MouseMove(TShiftState::FromBits(m.WParam & 0x7F), LParamX(m.LParam), LParamY(m.LParam));
}

// Asks in turn the OnContextPopup handler, the control's own menu and the parent; the first to
// take the request ends the search, and Result becomes 1.
void TControl::WMContextMenu(TMessage& m) {
    TPoint pos{LParamX(m.LParam), LParamY(m.LParam)};
    // By platform convention, (-1, -1) marks a request from the keyboard. The event gets that
    // point as it is, while the menu opens at the client origin.
    const bool fromKeyboard = pos.X == -1 && pos.Y == -1;
    bool handled = false;
    DoContextPopup(pos, handled);
    if (handled) {
        m.Result = 1;
        return;
    }
    if (m_popupMenu) {
        m_popupMenu->Popup(this, fromKeyboard ? TPoint{0, 0} : pos);
        m.Result = 1;
        return;
    }
    // Not ours: the parent may have a menu for the same point.
    if (m_parent)
        m.Result =
            m_parent->Perform(WM_CONTEXTMENU, m.WParam,
                              fromKeyboard ? m.LParam : MakeLParam(pos.X + m_left, pos.Y + m_top));
}

void TControl::WMMouseWheel(TMessage& m) {
    const TShiftState shift = TShiftState::FromBits(m.WParam & 0x7F);
    const int delta = WheelWParamDelta(m.WParam);
    const TPoint pos{LParamX(m.LParam), LParamY(m.LParam)};
    const bool used =
        m.Msg == WM_MOUSEWHEEL ? DoMouseWheel(shift, delta, pos) : DoMouseHWheel(shift, delta, pos);
    m.Result = used ? 1 : 0;
}

// Gathers small turns until they make a whole notch. If kWheelDelta is 120, three turns of 50 give
// 50, 100 and 150: the third steps up once and leaves 30. A turn of -50 then drops the 30 and
// starts at -50. A turn that OnMouseWheel handles is not added.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    if (handled)
        return true;
    // A turn back drops what was gathered the other way.
    if ((wheelDelta > 0 && m_wheelAccumulator < 0) || (wheelDelta < 0 && m_wheelAccumulator > 0))
        m_wheelAccumulator = 0;
    m_wheelAccumulator += wheelDelta;
    bool notched = false;
    while (m_wheelAccumulator >= kWheelDelta || m_wheelAccumulator <= -kWheelDelta) {
        notched = true;
        const bool up = m_wheelAccumulator > 0;
        m_wheelAccumulator -= up ? kWheelDelta : -kWheelDelta;
        if (up ? DoMouseWheelUp(shift, mousePos) : DoMouseWheelDown(shift, mousePos))
            handled = true;
    }
    // A turn short of a notch counts as used if the control wants the wheel. Once a notch was
    // reached, only a step that was handled counts.
    return handled || (!notched && WantsWheel());
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    bool handled = false;
    OnMouseWheelDown(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    bool handled = false;
    OnMouseWheelUp(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseHWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    OnMouseHWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}

bool TControl::WantsWheel() const {
    return OnMouseWheelUp.Assigned() || OnMouseWheelDown.Assigned();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseEnter() {
    OnMouseEnter(this);
}

void TControl::MouseLeave() {
    OnMouseLeave(this);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    OnClick(this);
}

void TControl::DblClick() {
    OnDblClick(this);
}

void TControl::Resize() {
    OnResize(this);
}

// Accepts any size and leaves the proposal untouched; overrides may change it or refuse.
bool TControl::CanResize(int&, int&) {
    return true;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
    OnContextPopup(this, mousePos, handled);
}

// Scales the edges and takes the size from their difference, so controls that touch still touch.
// At 4/3, left 1 and width 1 give edges 1 and 3, hence width 2; scaling the width alone would give
// 1 and leave a gap before a neighbour at 3.
void TControl::ChangeScale(int M, int D) {
    if (M == D)
        return;
    const int x = MulDiv(m_left, M, D);
    const int y = MulDiv(m_top, M, D);
    const int w = MulDiv(m_left + m_width, M, D) - x;
    const int h = MulDiv(m_top + m_height, M, D) - y;
    SetBounds(x, y, w, h);
    // A font taken from the parent is left out, as it follows the parent's font.
    if (!m_parentFont) {
        m_font.SetSize(MulDiv(m_font.Size(), M, D));
        m_parentFont = false;
    }
}

// Catches up on what was held back during loading. The base call comes first because Placed
// returns at once while Loading() still holds.
void TControl::Loaded() {
    TComponent::Loaded();
    ParentFontChanged();
    ParentColorChanged();
    Placed();
}

TComponent* TControl::GetParentComponent() const {
    return m_parent;
}

// A null value or one that is not a windowed control leaves the present parent in place; detaching
// goes through SetParent.
void TControl::SetParentComponent(TComponent* value) {
    // A parent component that is no control (a menu, say) is no parent here.
    if (value && value->Is<TControl>())
        if (TWinControl* parent = AsWinControl(static_cast<TControl*>(value)))
            SetParent(parent);
}

} // namespace kt
