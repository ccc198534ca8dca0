#pragma once
// The serial and parallel pages' common part: the button that starts the maker's port
// assignment tool, found through App Paths or its Start-menu shortcut.
#include "ports/CPortSettingsBase.h"

class CPortSettingsVPD : public CPortSettingsBase {
public:
    CPortSettingsVPD(UINT templateId, int portListId) : CPortSettingsBase(templateId, portListId) {}

    // Starts the tool in the wait dialog and waits until it ends.
    virtual void RunTool();

    // The tool's folder (empty when it is not installed).
    const std::wstring& ToolLocation() const { return toolLocation_; }
    // The program started in the tool's folder.
    static const wchar_t* ToolProgram() { return L"KorCa.exe"; }

    // App Paths "KorCa.exe" value Path, else the folder of the first shortcut that resolves.
    static std::wstring FindPortAssignmentTool();
    // The target path of a shortcut file; empty when it does not resolve.
    static std::wstring ResolveShortcut(const std::wstring& linkPath);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    std::wstring toolLocation_;
};
