#pragma once
// The message box: every user-facing message is shown by its language key.
//
// Results: 1 when "confirm_btn" closed the box, 0 when "cancel_btn" or
// "closebtn" did (or the box could not be built).
//
// A box that only informs has one button ("confirm_btn", OK); a question
// ("Delete the selected profile?") has both and the question picture.
// Which messages ask is a property of the message: the keys in
// kQuestionKeys ask wherever they are shown, and Ask() asks a question
// that is put together at run time (one that names a profile).

#include "quellix/dui/window.h"

#include <string_view>

namespace quellix::ui {

class CMsgWnd : public dui::WindowImplBase {
public:
    static constexpr dui::UINT kResultConfirm = 1;
    static constexpr dui::UINT kResultCancel = 0;
    static constexpr dui::UINT kAutoCloseTimer = 1;
    static constexpr dui::UINT kAutoCloseMs = 500;
    // The message the box that closes itself shows (a device disappeared).
    static constexpr const char* kAutoCloseKey = "message_text_20";

    // The language keys of the messages that ask.
    static constexpr const char* kQuestionKeys[] = {"message_text_2", "message_text_4",
                                                    "message_text_12"};
    static bool IsQuestionKey(std::string_view key);

    enum class Kind { Inform, Ask };

    // Shows the message modally over `parent` and returns the result.  On
    // another thread the box is shown on the UI thread and the caller waits
    // (0 when the UI has shut down); a thread that holds a lock the UI may
    // need must use PostMessageBox instead.
    static dui::UINT MessageBox(dui::HWND parent, const dui::CDuiString& key,
                                bool isResourceKey = true);
    // Asks a question (a language key or, with isResourceKey false, a
    // literal in the user's language) with both buttons; true when the
    // user confirmed.  Threads as MessageBox.
    static bool Ask(dui::HWND parent, const dui::CDuiString& question, bool isResourceKey = true);
    // Asks the question of a language key whose text names what it is about
    // with "%s" ("Delete the profile \"%s\"?"); true when confirmed.
    static bool AskAbout(dui::HWND parent, const dui::CDuiString& questionKey,
                         const dui::CDuiString& subject);
    // The text AskAbout shows.
    static dui::CDuiString QuestionAbout(const dui::CDuiString& questionKey,
                                         const dui::CDuiString& subject);
    // Shows the message without waiting for it (any thread).
    static void PostMessageBox(dui::HWND parent, const dui::CDuiString& key);
    // Shows a literal text (already in the user's language) without waiting.
    static void PostMessageText(dui::HWND parent, const dui::CDuiString& text);
    // Shows "message_text_20" for about half a second, then closes with 0.
    static void ShowAutoClose(dui::HWND parent);

    dui::CDuiString GetWindowClassName() const override { return "MsgWnd"; }
    dui::CDuiString GetSkinFile() override { return "XML_MSG"; }
    void InitWindow() override;
    void Notify(dui::TNotifyUI& msg) override;
    dui::LRESULT HandleCustomMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam,
                                     bool& handled) override;

    // Puts the message (a language key or, with isResourceKey false, a
    // literal) and an optional title into the box.
    void SetMessage(const dui::CDuiString& text, bool isResourceKey,
                    const dui::CDuiString& title = {});
    // One button and the information picture, or both and the question's.
    void SetKind(Kind kind);
    int GetAutoCloseTicks() const { return autoCloseTicks_; }

protected:
    void OnFinalMessage(dui::HWND) override;

private:
    static CMsgWnd* CreateBox(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey,
                              Kind kind);
    static dui::UINT RunBox(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey,
                            bool autoClose, Kind kind);
    static dui::UINT RunOnUiThread(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey,
                                   Kind kind);

    dui::CControlUI* closeButton_ = nullptr;
    int autoCloseTicks_ = 0;
};

} // namespace quellix::ui
