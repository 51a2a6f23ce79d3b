#pragma once
#include <string>

namespace Orlind::App {

// The small operations behind the secret menu's diagnostics, and the remembered developer sign-in name.
// The developer's password is never stored anywhere: it lives only in the sign-in panel's masked field.
class DevModeManager {
public:
    static constexpr const char* FirebaseUsernameKey = "Orlind.Firebase.Username";
    static constexpr const char* CommitInfoFileName = "Commit-Info.txt";
    // The commit file is one short line; anything longer is not ours.
    static constexpr size_t CommitInfoMaximumBytes = 4096;

    // The e-mail address last typed into the sign-in panel; empty when none was.
    static std::string FirebaseUsername();
    static void SetFirebaseUsername(const std::string& username);

    // The text of the packaged "Commit-Info.txt", without its final line break; empty (with a warning) when
    // the file is missing, unreadable, too long or not UTF-8, so that the menu still opens whole.
    static std::string GetCommitInfo();
    // The engine's version text.
    static std::string GetCoreVersion();
};

} // namespace Orlind::App
