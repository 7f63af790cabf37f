/*
 * Carries the typed address and password to the cloud service and acts on its answer. Each button
 * method checks the fields with ReadFields, sends one request and starts a routine that waits for
 * the call. Creating an account only offers the address back in the field, while a sign-in is
 * checked, stored in DatabaseHandler::session and followed by the party manager's Load. ReadFields
 * refuses until Start has found both fields and an available service.
 */
#include "frontend/AuthHandler.hpp"

#include <nlohmann/json.hpp>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/DatabaseHandler.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/TitleScreenController.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/CloudClient.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/cloud/CloudRules.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(AuthHandler) {
    t.Field("dataHandler", &AuthHandler::dataHandler)
        .Doc("The cloud record client; kept for the scenes that name it.")
        .Field("headsUpText", &AuthHandler::headsUpText)
        .Doc("The sign-in panel's status line.")
        .Field("loginPanel", &AuthHandler::loginPanel)
        .Doc("The sign-in panel with the e-mail and password fields, hidden after a sign-in.")
        .Method("CreateUserWithEmailAsync", &AuthHandler::CreateUserWithEmailAsync)
        .Method("SigninWithEmailAsync", &AuthHandler::SigninWithEmailAsync);
}

namespace {
const char* kInvalidEmail = "Please enter a valid e-mail address.";
const char* kShortPassword = "Password must be at least 6 letters long";
const char* kLongPassword = "Password must be at most 128 letters long";
const char* kNotUsable = "Sign-in is not available right now.";
const char* kPanelMissing = "The sign-in panel is missing. Please reinstall the game.";

// A missing panel, child or InputField all come back as nullptr, so Start needs to test only the
// two results.
InputField* FieldAt(GameObject* panel, size_t index) {
    GameObject* child = panel ? panel->GetChild(index) : nullptr;
    return child ? child->GetComponent<InputField>() : nullptr;
}

}  // namespace

namespace {
// The login panel; when it is missing, the log and the player are told and nullptr comes back.
GameObject* LoginPanelOrNotice(AuthHandler& auth) {
    GameObject* panel = auth.loginPanel.get();
    if (!panel) {
        auth.world().services().Log("Sign-in: the login panel is missing");
        menubox::Notice(kPanelMissing);
    }
    return panel;
}
}  // namespace

// The mail field is the panel's child 1, the password field its child 3.
FIELD_CHILD_CONTRACT(AuthHandler, "loginPanel", "1", "InputField");
FIELD_CHILD_CONTRACT(AuthHandler, "loginPanel", "3", "InputField");

void AuthHandler::Start() {
    GameObject* panel = LoginPanelOrNotice(*this);
    if (!panel) return;
    emailInput = FieldAt(panel, 1);
    passwordInput = FieldAt(panel, 3);
    // Returning here, or above for a missing panel, leaves usable untouched at false, so
    // ReadFields turns down both buttons later.
    if (!emailInput || !passwordInput) {
        world().services().Log("Sign-in: the login panel has no e-mail field at child 1 or password field at child 3");
        menubox::Notice(kPanelMissing);
        return;
    }
    // Availability is read once, at start; ReadFields goes by this stored value.
    usable = world().services().cloud().available();
    if (usable) {
        DebugLog(std::string("Setting up ") + kServiceName + " auth");
    } else {
        world().services().Log(std::string("Sign-in: ") + kServiceName + " is not available");
    }
}

void AuthHandler::Update() {
    if (emailOffered_) return;
    GameObject* panel = loginPanel.get();
    InputField* field = emailInput.get();
    const PartyManager* pm = PartyManager::pm.get();
    // Anything still missing just postpones the offer to a later frame, because emailOffered_ is
    // set only below this test.
    if (!panel || !field || !pm || !panel->activeInHierarchy()) return;
    // The account of the previous launch is remembered by the service; here its address is
    // the one the saved record carries.
    emailOffered_ = true;
    // The offer counts as made even if the field already had text, so a player who empties it
    // later does not get the address put back.
    if (field->text.empty()) DisplayUserInfo(pm->LastAccountEmail());
}

void AuthHandler::DebugLog(const std::string& s) {
    // The filter covers the status line only; logText and the service log still get the message.
    // "Setting up Party Battle Cloud auth" contains the service name and so stays off the panel.
    if (s.find("Token") == std::string::npos && s.find(kServiceName) == std::string::npos)
        if (Text* status = headsUpText.get())
            status->text = s.find("EmailAlreadyInUse") != std::string::npos ? "Email/Username is already in use." : s;
    logText += s;
    logText += '\n';
    // Whole lines go from the front until the log fits. With 16380 characters held, a message of 9
    // plus its line break makes 16390; dropping a first line of 30 leaves 16360. A single line
    // longer than the limit is removed as well, which leaves the log empty.
    while (logText.size() > kMaxLogSize) {
        const size_t end = logText.find('\n');
        logText.erase(0, end == std::string::npos ? logText.size() : end + 1);
    }
    world().services().Log("Sign-in: " + s);
}

bool AuthHandler::LogTaskCompletion(const CloudCall& call, const std::string& operation) {
    if (!call.ok()) {
        DebugLog(operation + " encounted an error.");
        // The detail comes second so that it replaces the general line on the status text. If
        // DebugLog filters the detail out, the general line stays there.
        DebugLog("AuthError." + call.errorCode() + ": " + call.message());
        return false;
    }
    DebugLog(operation + " completed");
    return true;
}

// The status line gets the reason in both cases; the box repeats it only when an account is being
// created.
void AuthHandler::Refuse(const std::string& message, bool signingIn) {
    DebugLog(message);
    menubox::Notice(signingIn ? "Sign in failed." : message);
}

// On false, mail and pass may already hold what was typed, so callers use them only after true.
bool AuthHandler::ReadFields(std::string& mail, std::string& pass, bool creating) {
    if (!usable || !emailInput || !passwordInput) {
        Refuse(kNotUsable, !creating);
        return false;
    }
    // The address is normalised before it is tested, so the tested form is also the one sent. The
    // password is taken exactly as typed.
    mail = cloud::NormaliseEmail(emailInput->text);
    pass = passwordInput->text;
    if (!cloud::IsValidEmail(mail)) {
        Refuse(kInvalidEmail, !creating);
        return false;
    }
    const size_t characters = cloud::PasswordCharacters(pass);
    if (characters < cloud::kMinPasswordCharacters) {
        Refuse(kShortPassword, !creating);
        return false;
    }
    // One character can take several bytes, so the upper limit is tested in both units; exceeding
    // either gives the same message.
    if (characters > cloud::kMaxPasswordCharacters || pass.size() > cloud::kMaxPasswordBytes) {
        Refuse(kLongPassword, !creating);
        return false;
    }
    return true;
}

void AuthHandler::CreateUserWithEmailAsync() {
    std::string mail, pass;
    if (!ReadFields(mail, pass, true)) return;
    email = mail;
    DebugLog("Attempting to create user...");
    // Building the body through the JSON library escapes quotes and backslashes in the password,
    // which joining strings would not.
    const std::string body = nlohmann::json{{"email", mail}, {"password", pass}}.dump();
    StartRoutine(AwaitCreate(world().services().cloud().Send({"POST", "/v1/accounts", "", body})));
}

Routine AuthHandler::AwaitCreate(std::shared_ptr<CloudCall> call) {
    co_await NextFrame();
    // The plain pointer stays valid during the wait because the routine's own call parameter keeps
    // the shared object alive.
    CloudCall* c = call.get();
    co_await WaitUntil([c] { return c->isDone(); });
    if (!LogTaskCompletion(*call, "User Creation")) co_return;
    // With exceptions switched off, a malformed body gives a value that is not an object. The
    // account still counts as created; only the address is not filled in.
    nlohmann::json answer = nlohmann::json::parse(call->body(), nullptr, false);
    if (answer.is_object() && answer.contains("email") && answer["email"].is_string())
        DisplayUserInfo(answer["email"].get<std::string>());
    // The new account signs in with the sign-in button, which loads its record.
    DebugLog("Account created. Press Sign in to play.");
}

void AuthHandler::SigninWithEmailAsync() {
    std::string mail, pass;
    if (!ReadFields(mail, pass, false)) return;
    email = mail;
    Services& services = world().services();
    // These settings are written before the request goes out, so they do not depend on how the
    // sign-in ends.
    if (PartyManager* pm = PartyManager::pm.get()) {
        // The password stays on this device only while "remember password" is on.
        if (pm->rememberPassword) {
            pm->password = pass;
            services.credentials().Set("password", pass);
        } else {
            pm->password.clear();
            services.credentials().Remove("password");
        }
        // The credential store is the password's only place here; an entry in the preferences is
        // deleted whichever way the switch stands.
        if (services.preferences().HasKey("password")) services.preferences().DeleteKey("password");
        services.preferences().SetInt("rememberPassword", pm->rememberPassword ? 1 : 0);
        services.preferences().SetInt("hidePassword", pm->hidePassword ? 1 : 0);
    }
    DebugLog("Attempting to sign in...");
    const std::string body = nlohmann::json{{"email", mail}, {"password", pass}}.dump();
    StartRoutine(AwaitSignIn(services.cloud().Send({"POST", "/v1/sessions", "", body})));
}

Routine AuthHandler::AwaitSignIn(std::shared_ptr<CloudCall> call) {
    co_await NextFrame();
    CloudCall* c = call.get();
    co_await WaitUntil([c] { return c->isDone(); });
    HandleSignInWithUser(*call);
}

void AuthHandler::HandleSignInWithUser(const CloudCall& call) {
    if (!LogTaskCompletion(call, "Sign-in")) {
        menubox::Notice("Sign in failed.");
        return;
    }
    nlohmann::json answer = nlohmann::json::parse(call.body(), nullptr, false);
    CloudSession session;
    if (answer.is_object()) {
        // A key that is absent or not a string becomes an empty string instead of throwing. The id
        // and the token are tested below; the address is not.
        auto text = [&](const char* key) {
            auto it = answer.find(key);
            return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        session = CloudSession{text("accountId"), text("email"), text("token")};
    }
    // DatabaseHandler builds the record's path from this id and sends the token with it, so both
    // must have the right form before the session is set.
    if (!cloud::IsAccountId(session.accountId) || !cloud::IsToken(session.token)) {
        DebugLog("AuthError.ServiceError: The service gave an answer the game does not understand.");
        menubox::Notice("Sign in failed.");
        return;
    }
    // With no panel the answer is dropped here, before the session is set, so the player does not
    // count as signed in.
    GameObject* panel = LoginPanelOrNotice(*this);
    if (!panel) return;
    // The session must be in place before Load runs below, since the record client does not read
    // or write for an account until it is signed in.
    DatabaseHandler::session = session;
    panel->SetActive(false);
    if (TitleScreenController* title = gameObject()->GetComponent<TitleScreenController>()) title->EnableContinue();
    if (PartyManager* pm = PartyManager::pm.get()) {
        pm->email = session.email;
        pm->Load();
    }
}

void AuthHandler::DisplayUserInfo(const std::string& accountEmail) {
    if (InputField* field = emailInput.get()) field->SetText(accountEmail);
}
