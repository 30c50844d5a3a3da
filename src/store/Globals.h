#pragma once
// The state every form of the station reads directly: the record of the
// software user who is logged in, with the rights of the user's role, and
// the run-wide settings loaded at start-up. The Station owns one of each;
// CurrentUser() and Globals() reach them.
// Also the small conversions that go with them: rights digits and texts,
// controller type and door count texts, the stored form of a baud rate.
//
// A rights character is an upper-case hexadecimal digit whose bits grant
// 1 add, 2 modify, 4 delete, 8 print ("0" nothing, "F" everything).

#include <QString>
#include <array>
#include <atomic>
#include <memory>

class IniFile;
class TTSLEngine;

struct RightsRecord
{
    // Longest texts the record keeps; a longer table value is cut to these.
    static constexpr int UserIdLength = 8;
    static constexpr int UserNameLength = 30;
    // The whole stored form: a password hash fills T_PASS (store/PasswordHash.h).
    static constexpr int PasswordLength = 32;
    static constexpr int MenuRightsLength = 20;
    static constexpr int ItemRightsLength = 50;

    static constexpr int MenuCount = 7; // main menus with menu rights
    static constexpr int ItemMenuCount = 6; // main menus with item rights
    static constexpr int SubMenuCount = 7; // item rows a main menu can hold

    QString userId; // empty: nobody is logged in
    QString userName;
    QString password; // the stored form, never the typed one
    // One rights character per entry of main menu 1..7.
    std::array<QString, MenuCount> menuRights;
    // One rights character per command of sub-menu [sub] of main menu [main].
    std::array<std::array<QString, SubMenuCount>, ItemMenuCount> itemRights;

    // 1-based, as menus and sub-menus are numbered in the role tables.
    QString &menu(int main) { return menuRights.at(main - 1); }
    const QString &menu(int main) const { return menuRights.at(main - 1); }
    QString &item(int main, int sub) { return itemRights.at(main - 1).at(sub - 1); }
    const QString &item(int main, int sub) const { return itemRights.at(main - 1).at(sub - 1); }

    // How many sub-menu rows of item rights main menu 1..7 has (0 outside).
    static int itemRowCount(int main);

    // Nobody logged in and nothing granted: the identity emptied, every menu
    // and every used item row all "0". Rows beyond a menu's count are left
    // as they are; no menu reads them.
    void reset();
};

// Run-wide settings and state. The [Main] settings come from TARVIN.INI
// before the login; the rest are set by the forms named beside them. The poll
// threads read them too: everything but SecondBusState is set before polling
// starts.
struct GlobalSettings
{
    GlobalSettings();
    ~GlobalSettings();

    // TARVIN.INI [Main]
    bool RequestUpload = true; // ask to send a saved setting to the controller
    bool DoorLeftOpenAlarm = false; // "De" counts as an alarm
    quint8 ExpiryDuration = 1;
    bool ExpoFileHeader = false; // exports write a header line
    QString ExportStartDelimitor = QStringLiteral("\"");
    QString ExportEndDelimitor = QStringLiteral("\"");
    QString CardTrExportFormat = QStringLiteral("TXT"); // scheduled transaction export

    bool LMultiLanguage = false; // TARVIN.INI [Language], set by InitLanguage
    std::unique_ptr<TTSLEngine> LanguageEngine; // made by InitLanguage (store/TTSLEngine.h)
    QString CompanyName; // Kx7PARAM T_COMP
    QString CompanyLogoFlag; // Kx7PARAM T_COMPLOGO; "Y": logo on reports
    QString ApplicationTitle;
    bool TransactionServerEnabled = false; // TCP and remote-terminal servers may run
    bool AutoPhotoDisplay = false; // Kx7PARAM T_APHDISP = "Y"
    bool AutoExportOk = false; // the scheduled export's outcome ("Sm" or "x60")
    quint16 FingerprintMasterCount = 0; // card users with T_FPMAST "Y" (the card form allows 1000)
    // 0..2; the second bus's poll thread waits until the main window sets 2.
    std::atomic<quint8> SecondBusState { 0 };
    quint8 WindowsKind = 0;
    // Names of the remote command running, for the events a download records.
    QString RemoteBusText;
    QString RemoteCardText;

    // Reads the [Main] settings; a key that is missing or unreadable keeps
    // its default.
    void loadMainSettings(const IniFile &ini);
};

// Fills the current user's record from the software user table and the
// rights of the user's role (the menu and menu item tables, opened when
// closed). An unknown user or role leaves every right "0".
void LoadUserRights(const QString &userId);

// The current user and the settings of the station the program runs on.
RightsRecord &CurrentUser();
GlobalSettings &Globals();

// Mode "0": a rights text to its digit ("0" when none matches). Any other
// mode: a digit (the value's first character) to its translated text.
QString ConvertAccessRight(QChar mode, const QString &value);
// right: "A" add, "M" modify, "D" delete, "P" print.
bool HasAccessRight(QChar right, QChar digit);
// A command (an Upload button, a picker's Add New) is granted by any rights
// character "1" to "9" or "A" to "F", upper case only.
bool RightGranted(QChar digit);
// Character index (from 1) of the current user's item rights of sub-menu
// sub of main menu main; "0" where the text is shorter.
QChar ItemRight(int main, int sub, int index);

// "Tarvin FP 4-Door" for type "1" and door mode "2"; "Unknown" for a type
// that is not digits.
QString ControllerTypeText(const QString &type, const QString &doorMode);
// "DA", "FP", "LF" or empty.
QString GetControllerTypeCode(const QString &type);
// The highest door index of a door mode (0 for 1 door or an unknown mode).
quint8 GetMaxDoorIndex(uint doorMode);

// Mode "0": a rate to its stored index ("0" when not a known rate). Mode "1":
// an index to its rate ("2400" when not an index). Other modes: unchanged.
QString ConvertBaudRate(QChar mode, const QString &value);
