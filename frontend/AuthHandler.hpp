#pragma once
// The sign-in panel's client: creates accounts and signs in at the cloud service with the
// e-mail and password typed on the title screen, and keeps the panel's status line. A
// successful sign-in hands the account to the cloud record client, hides the panel, lets the
// title screen continue and loads the player record again for that account.
//
// The sign-in log and the status line carry fixed texts only: never a password, a token or
// the typed address.
#include <memory>
#include <string>

#include "platform/engine/GameObject.hpp"

class CloudCall;
class DatabaseHandler;
class InputField;
class Text;

class AuthHandler : public Component {
public:
    static constexpr size_t kMaxLogSize = 16382;
    // Messages naming the service stay in the sign-in log, off the status line.
    static constexpr const char* kServiceName = "Party Battle Cloud";

    Ref<DatabaseHandler> dataHandler;
    Ref<InputField> emailInput;     // the login panel's child 1
    Ref<InputField> passwordInput;  // the login panel's child 3
    Ref<Text> headsUpText;          // the status line
    Ref<GameObject> loginPanel;
    std::string logText;
    std::string email;        // the address of the last request, as the service keeps it
    std::string displayName;  // of the signed-in account
    // The service answered that it can be used.
    bool usable = false;

    void Start() override;
    // The first time the panel shows, an empty e-mail field takes the last account's address.
    void Update() override;

    // The panel's buttons.
    void CreateUserWithEmailAsync();
    void SigninWithEmailAsync();

    // One message to the sign-in log and (unless it names the service or a token) the status line.
    void DebugLog(const std::string& s);
    // Logs how a finished request ended; true only on success.
    bool LogTaskCompletion(const CloudCall& call, const std::string& operation);

private:
    // The typed address and password, checked; false (the player told why) when they cannot be sent.
    bool ReadFields(std::string& mail, std::string& pass, bool creating);
    Routine AwaitCreate(std::shared_ptr<CloudCall> call);
    Routine AwaitSignIn(std::shared_ptr<CloudCall> call);
    void HandleSignInWithUser(const CloudCall& call);
    void DisplayUserInfo(const std::string& accountEmail);
    void Refuse(const std::string& message, bool signingIn);
    bool emailOffered_ = false;
};
