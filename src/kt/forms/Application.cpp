#include "kt/forms/Application.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Reader.h"
#include "kt/controls/EventLoop.h"
#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"
#include "kt/forms/Edit.h"
#include "kt/forms/Label.h"
#include "kt/forms/PopupMenu.h"
#include "kt/forms/Resources.h"
#include "kt/forms/Timer.h"
#include "kt/graphics/FontFace.h"
#include "kt/platform/PresentTrace.h"

#include <cerrno>
#include <string_view>

namespace kt {

TApplication* const Application = &TApplication::Instance();

const TClassInfo& TApplication::StaticClass() {
    static const auto info = TClassBuilder<TApplication>("TApplication").Build();
    return *info;
}

TApplication& TApplication::Instance() {
    // The window system and the list of forms must outlive the forms that the application
    // frees at exit.
    TWindowSystem::Instance();
    TForm::Forms();
    static TApplication instance;
    return instance;
}

TApplication::TApplication()
    : TComponent(nullptr), m_title(program_invocation_short_name),
      m_hints(m_hintSettings, [this](const std::string& hint) { SetHint(hint); }) {
    // The classes a form stream may name without the form declaring a field of that class,
    // described when first named.
    RegisterClassOnDemand("TForm", &TForm::StaticClass);
    RegisterClassOnDemand("TLabel", &TLabel::StaticClass);
    RegisterClassOnDemand("TEdit", &TEdit::StaticClass);
    RegisterClassOnDemand("TPopupMenu", &TPopupMenu::StaticClass);
    RegisterClassOnDemand("TMenuItem", &TMenuItem::StaticClass);
    RegisterClassOnDemand("TTimer", &TTimer::StaticClass);
    TEventLoop::Instance().SetErrorHandler([this](const std::exception& e) { ShowException(e); });
    TWindowSystem::Instance().SetInputObserver(&m_hints);
    m_icon.OnChange = [] { TForm::ApplicationIconChanged(); };
}

void TApplication::SetShowHint(bool value) {
    m_hintSettings.ShowHint = value;
    if (!value)
        m_hints.CancelHint();
}

void TApplication::SetHint(const std::string& value) {
    if (value == m_hint)
        return;
    m_hint = value;
    OnHint(this);
}

TApplication::~TApplication() {
    TEventLoop::Instance().SetErrorHandler(nullptr);
    TWindowSystem::Instance().SetInputObserver(nullptr);
    DestroyForms();
    TWindowSystem::Instance().SetPlatform(nullptr);
}

void TApplication::Initialize() {
    TracePhase("initialize");
    // The first frame uses the recorded font answers and the glyphs the last run kept; both are
    // checked after it.
    DeferFontRecordCheck();
    if (!m_platform)
        SetPlatform(Platform::Select());
    // Headless runs (the tests) draw from the font files, whatever an earlier run kept.
    if (m_platform && std::string_view(m_platform->Name()) != "headless")
        UseGlyphCache();
    TracePhase("platform");
    // The first frame does not wait for the icon's decoding; the window gets it right after.
    if (!m_iconPending && m_icon.Empty() && FindResource("MAINICON")) {
        m_iconPending = true;
        TWindowSystem::Instance().AfterNextFrame([this] { LoadPendingIcon(); });
    }
}

TIcon& TApplication::Icon() {
    LoadPendingIcon();
    return m_icon;
}

void TApplication::LoadPendingIcon() {
    if (!std::exchange(m_iconPending, false) || !m_icon.Empty())
        return;
    if (auto icon = FindResource("MAINICON")) {
        try {
            m_icon.LoadFromStream(*icon);
        } catch (const EInvalidGraphic& e) {
            throw EInvalidGraphic("MAINICON: " + e.Message());
        }
    }
}

void TApplication::SetPlatform(std::unique_ptr<Platform> platform) {
    DestroyForms();
    m_platform = std::move(platform);
    TWindowSystem::Instance().SetPlatform(m_platform.get());
}

void TApplication::DestroyForms() {
    m_hints.Reset();
    DestroyComponents();
    m_mainForm = nullptr;
    m_terminated = false;
    TEventLoop::Instance().ResetQuit();
}

void TApplication::AddForm(TForm* form, const std::string* stream) {
    try {
        if (stream)
            ReadComponentFromStream(*stream, form);
        else
            form->ReadFormResource();
        form->OnCreate(form);
        TracePhase("form read");
        if (!m_mainForm) {
            m_mainForm = form;
            form->HandleNeeded();
            TracePhase("window");
        }
    } catch (...) {
        delete form; // leaves the application's components on the way
        throw;
    }
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    if (auto* ke = dynamic_cast<const Exception*>(&e))
        text = ke->Message();
    WindowId owner = kNoWindow;
    if (m_mainForm && m_mainForm->Host())
        owner = m_mainForm->Host()->Window();
    if (m_platform)
        m_platform->ShowMessage(owner, m_title, text);
}

void TApplication::ProcessMessages() {
    if (m_platform)
        TEventLoop::Instance().ProcessMessages();
}

void TApplication::Run() {
    if (!m_platform)
        throw Exception("Application.Run before Application.Initialize");
    if (m_mainForm) {
        try {
            m_mainForm->Show();
            TracePhase("shown");
        } catch (const std::exception& e) {
            ShowException(e);
        }
    }
    TEventLoop::Instance().RunUntil([this] { return m_terminated; });
}

void TApplication::Terminate() {
    m_terminated = true;
    TEventLoop::Instance().Quit();
}

} // namespace kt
