#pragma once
// The application object: the platform, the forms it owns, and the message loop.
//
//   Application->Initialize();
//   Application->CreateForm(Form2);   // TForm2* Form2
//   Application->Run();
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/forms/Form.h"
#include "kt/forms/FormFile.h"
#include "kt/forms/Hints.h"
#include "kt/platform/Platform.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace kt {

/// The application object, one per program (Application): the platform, the forms it owns,
/// hints, and the message loop.
///
///     Application->Initialize();
///     Application->CreateForm(Form2); // TForm2* Form2
///     Application->Run();
class KT_API TApplication : public TComponent {
    KT_CLASS(TApplication, TComponent)
public:
    /// The one application; Application points to it.
    static TApplication& Instance();
    /// Frees the forms and the platform.
    ~TApplication() override;

    /// Opens the platform that Platform::Select picks (KT_PLATFORM, DISPLAY, WAYLAND_DISPLAY),
    /// unless one was installed already, and takes the program's icon from the resource
    /// MAINICON when there is one. Raises ENoDisplay when there is no display.
    void Initialize();
    /// Installs a platform in place of the one Initialize would open (tests: the headless
    /// one, HeadlessPlatform). The application owns it from then on.
    void SetPlatform(std::unique_ptr<Platform> platform);
    /// The platform in use; null before Initialize or SetPlatform. A test reaches the headless
    /// platform by `dynamic_cast<HeadlessPlatform*>(Application->GetPlatform())`.
    Platform* GetPlatform() const { return m_platform.get(); }

    /// Makes a form of class T owned by the application, stores it in `reference`, then reads
    /// its form stream: the resource registered under T's class name (RegisterResource), if
    /// there is one. The first form becomes the main form and gets its window at once (not
    /// shown). A form whose stream cannot be read is freed, `reference` set to null, and the
    /// reader's error (EReadError and its kin) passes on.
    template <class T> void CreateForm(T*& reference) { MakeForm(reference, nullptr); }

    /// As CreateForm, but reads the form file at `fileName` (text form or binary stream, see
    /// ReadFormFile) instead of the stream registered for the class: the file's components fill
    /// the form's published fields and its events name the form's published methods. The
    /// file's root class is not compared with T's. A file that cannot be read raises before any
    /// form is made; one that does not read into T frees the form and leaves `reference` null.
    ///
    ///     TSwitchForm* form = nullptr;
    ///     Application->CreateFormFromFile("SwitchForm.dfm", form);
    template <class T> void CreateFormFromFile(const std::string& fileName, T*& reference) {
        const std::string stream = ReadFormFile(fileName);
        MakeForm(reference, &stream);
    }

    /// The first form CreateForm made; null before. Closing it ends Run.
    TForm* MainForm() const { return m_mainForm; }

    /// Whether hints show at all; default true. Writing false hides one that shows.
    ///@{
    bool ShowHint() const { return m_hintSettings.ShowHint; }
    void SetShowHint(bool value);
    ///@}
    /// Milliseconds the pointer rests on a control before its hint shows; default 500.
    /// Values below 0 are stored as 0.
    ///@{
    int HintPause() const { return m_hintSettings.HintPause; }
    void SetHintPause(int value) { m_hintSettings.HintPause = std::max(value, 0); }
    ///@}
    /// The same pause while a hint shows already (moving from one control to the next);
    /// default 50. Values below 0 are stored as 0.
    ///@{
    int HintShortPause() const { return m_hintSettings.HintShortPause; }
    void SetHintShortPause(int value) { m_hintSettings.HintShortPause = std::max(value, 0); }
    ///@}
    /// Milliseconds a hint shows; default 2500. Values below 0 are stored as 0.
    ///@{
    int HintHidePause() const { return m_hintSettings.HintHidePause; }
    void SetHintHidePause(int value) { m_hintSettings.HintHidePause = std::max(value, 0); }
    ///@}
    /// The long hint (after "|") of the control under the pointer; "" at first. A change
    /// raises OnHint.
    ///@{
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& value);
    ///@}
    /// Hides a hint that shows.
    void CancelHint() { m_hints.CancelHint(); }
    /// The hint window while a hint shows, else null.
    THintWindow* HintWindow() const { return m_hints.Shown(); }
    /// Raised when Hint changed, with the application as sender (a status bar shows Hint).
    TNotifyEvent OnHint;
    /// The icon of every form that has none of its own. MAINICON is loaded into it after the
    /// first frame that follows Initialize, or when it is asked for before. A change reaches
    /// every such form's window.
    TIcon& Icon();
    /// The title of message boxes; "" by default. A write only stores.
    ///@{
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& value) { m_title = value; }
    ///@}

    /// Shows the main form and handles messages until Terminate (the main form closed). An
    /// exception that escapes a handler is shown in a message box and the loop goes on. On the
    /// headless platform the loop also ends when no event is left and no timer is due.
    void Run();
    /// Handles the waiting messages and due timers, and paints, without waiting.
    void ProcessMessages();
    /// Ends Run (and any menu's loop) after the message being handled.
    void Terminate();
    /// Whether Terminate was called.
    bool Terminated() const { return m_terminated; }
    /// Shows the message of `e` (a kt::Exception's Message()) in a message box over the main
    /// form, titled Title.
    void ShowException(const std::exception& e);

    /// Frees every form (tests start afresh); the platform stays.
    void DestroyForms();

private:
    TApplication();
    template <class T> void MakeForm(T*& reference, const std::string* stream) {
        auto* form = new T(this); // owned by the application from here on
        reference = form;
        try {
            AddForm(form, stream);
        } catch (...) {
            reference = nullptr;
            throw;
        }
    }
    // Reads `stream`, or without one the form's resource, into the new form.
    void AddForm(TForm* form, const std::string* stream);
    // MAINICON into Icon, when Initialize left it for later.
    void LoadPendingIcon();
    friend class TForm; // a form's window waits for the icon rather than load it

    std::unique_ptr<Platform> m_platform;
    TForm* m_mainForm = nullptr; // owned as a component
    std::string m_title;
    TIcon m_icon;
    bool m_iconPending = false;
    bool m_terminated = false;
    THintSettings m_hintSettings;
    std::string m_hint;
    THintController m_hints;
};

/// The application object, TApplication::Instance().
extern KT_API TApplication* const Application;

} // namespace kt
