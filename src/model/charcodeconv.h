#pragma once
// Conversion between the editor's ANSI text and the controller's own 8-bit
// character set (LCD texts, SMS texts). The controller agrees with ASCII below
// 0x80 and keeps its Cyrillic letters at 0x80..0xBF.
#include <QByteArray>

// The PC's ANSI code page, as the rules that depend on it see it: the
// program keeps its texts in 1251 and its users write Cyrillic, whatever the
// locale of the machine.
inline constexpr int kAnsiCodePage = 1251;

class CZNTCharCodeConv {
public:
    // The editor's text is in the PC's code page; another code page only
    // matters for texts taken from elsewhere, so it can be chosen here.
    explicit CZNTCharCodeConv(int codePage = kAnsiCodePage) : mi_CodePage(codePage) {}
    virtual ~CZNTCharCodeConv() = default;

    bool mfb_ConvWinCodeToRKCode(QByteArray& text) const;
    bool mfb_ConvRKCodeToWinCode(QByteArray& text) const;

    // TRUE when the controller-coded text shows unchanged in the code page.
    bool mfb_CheckDisplayCode(const QByteArray& text) const;
    bool mfb_CheckDisplayCode(const char* text) const;

    static int mfi_CountRussianCodes(const char* text);
    static int mfi_CountUpperCodes(const char* text);
    static bool mfb_CheckLatinCode(const unsigned char* text);

    // Asks whether to go on with an unsupported character type; returns the
    // button pressed (IDYES or IDNO of the message service).
    static int mfi_AskContinueUnsupported();

    static unsigned char mfuc_WinToRK(unsigned char c, int codePage);
    static unsigned char mfuc_RKToWin(unsigned char c, int codePage);

private:
    int mi_CodePage;
};
