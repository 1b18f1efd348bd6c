// The sign-in panel: the backup account's name and password, and create / sign in / cancel.
#include "host/button.h"
#include "host/runtime.h"
#include "host/text_field.h"
#include "host/ui_graphics.h"
#include "online/SignInPanel.h"
#include "scene/screens/online_panels.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

// Lays the form out from top to bottom and ties each control to a method of the SignInPanel
// component on the panel object. The handlers capture bare pointers, so they count on the
// component and its fields living as long as the controls that call them.
SignInPanel* BuildSignInPanel(const ScreenContext& c) {
    const OnlinePanelFrame p = MakeOnlinePanel(c.runtime, c.canvas, "SignInPanel", "Account");
    SignInPanel* signIn = p.panel->AddComponent<SignInPanel>();
    signIn->nameField = MakeTextField(c.runtime, p.frame, "NameField", "Name", {0, 300}, 32);
    signIn->passwordField = MakeTextField(c.runtime, p.frame, "PasswordField", "Password", {0, 150}, 64,
                                          /*hideCharacters=*/true);
    // Return moves on from the name to the password, and signs in from the password.
    TextField* password = signIn->passwordField;
    // The field pointer is copied into a local so that the handler holds the field itself and
    // needs nothing from signIn when it runs.
    signIn->nameField->onSubmit = [password] { password->Focus(); };
    signIn->passwordField->onSubmit = [signIn] { signIn->OnClickSignIn(); };
    // Starts empty, between the password field and the buttons.
    signIn->messageText = MakeText(c.runtime, p.frame, "Message", "", {0, 30}, {760, 100}, 44);
    MakeButton(c.runtime, p.frame, "BtnSignIn", "button_wide", {0, -120}, {560, 150}, "Sign in")
        ->onClick()
        .AddListener([signIn] { signIn->OnClickSignIn(); });
    MakeButton(c.runtime, p.frame, "BtnCreate", "button_wide", {0, -290}, {560, 150}, "New account")
        ->onClick()
        .AddListener([signIn] { signIn->OnClickCreate(); });
    MakeButton(c.runtime, p.frame, "BtnCancel", "button_wide_soft", {0, -460}, {560, 150}, "Cancel")
        ->onClick()
        .AddListener([signIn] { signIn->OnClickCancel(); });
    // The frame's own close button runs the same method as Cancel, so both ways out behave alike.
    p.close->onClick().AddListener([signIn] { signIn->OnClickCancel(); });
    return signIn;
}

}  // namespace tabby
