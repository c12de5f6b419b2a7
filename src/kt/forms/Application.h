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

class KT_API TApplication : public TComponent {
    KT_CLASS(TApplication, TComponent)
public:
    static TApplication& Instance();
    ~TApplication() override;

    // Opens the platform that Platform::Select picks, unless one was installed already, and
    // takes the program's icon from the resource MAINICON when there is one. Raises ENoDisplay
    // when there is no display.
    void Initialize();
    // Installs a platform (tests: the headless one).
    void SetPlatform(std::unique_ptr<Platform> platform);
    Platform* GetPlatform() const { return m_platform.get(); }

    // Makes a form owned by the application, stores it in `reference`, then reads its form
    // stream. The first form becomes the main form and gets its window at once (not shown).
    // A form whose stream cannot be read is freed and the reader's error passes on.
    template <class T> void CreateForm(T*& reference) { MakeForm(reference, nullptr); }

    // As CreateForm, but reads the form file at `fileName` (text form or binary stream, see
    // ReadFormFile) instead of the stream registered for the class: the file's components fill
    // the form's published fields and its events name the form's published methods. The
    // file's root class is not compared with T's. A file that cannot be read raises before any
    // form is made; one that does not read into T frees the form and leaves `reference` null.
    //
    //   TSwitchForm* form = nullptr;
    //   Application->CreateFormFromFile("SwitchForm.dfm", form);
    template <class T> void CreateFormFromFile(const std::string& fileName, T*& reference) {
        const std::string stream = ReadFormFile(fileName);
        MakeForm(reference, &stream);
    }

    TForm* MainForm() const { return m_mainForm; }

    // Hints (see forms/Hints.h): whether they show at all, and their pauses in milliseconds.
    bool ShowHint() const { return m_hintSettings.ShowHint; }
    void SetShowHint(bool value);
    int HintPause() const { return m_hintSettings.HintPause; }
    void SetHintPause(int value) { m_hintSettings.HintPause = std::max(value, 0); }
    int HintShortPause() const { return m_hintSettings.HintShortPause; }
    void SetHintShortPause(int value) { m_hintSettings.HintShortPause = std::max(value, 0); }
    int HintHidePause() const { return m_hintSettings.HintHidePause; }
    void SetHintHidePause(int value) { m_hintSettings.HintHidePause = std::max(value, 0); }
    // The long hint of the control under the pointer; OnHint runs when it changes.
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& value);
    // Hides a hint that shows.
    void CancelHint() { m_hints.CancelHint(); }
    // The hint window while a hint shows, else null.
    THintWindow* HintWindow() const { return m_hints.Shown(); }
    TNotifyEvent OnHint;
    // The icon of every form that has none of its own.
    TIcon& Icon() { return m_icon; }
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& value) { m_title = value; }

    // Shows the main form and handles messages until Terminate (the main form closed).
    // An exception that escapes a handler is shown in a message box and the loop goes on.
    // On the headless platform the loop also ends when no event is left.
    void Run();
    // Handles the waiting messages and paints, without waiting.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // The message box of an unhandled exception.
    void ShowException(const std::exception& e);

    // Frees every form (tests start afresh); the platform stays.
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

    std::unique_ptr<Platform> m_platform;
    TForm* m_mainForm = nullptr; // owned as a component
    std::string m_title;
    TIcon m_icon;
    bool m_terminated = false;
    THintSettings m_hintSettings;
    std::string m_hint;
    THintController m_hints;
};

extern KT_API TApplication* const Application;

} // namespace kt
