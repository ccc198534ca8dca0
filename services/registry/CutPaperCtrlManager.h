/*
 * Passes each call on to the method of the same name on an IShearcore object, so no table of
 * exports is needed here. CEngineObjectManager is inherited privately and is told which library to
 * use; callers see only ICutPaperCtrlManager and what the body macro adds.
 */
#pragma once
// Manager of the cut-paper and check-paper engine (Shearcore): slot n calls the engine
// object's slot n.
#include "EngineObjectManager.h"
#include "services/ISettingManagers.h"
#include "shearcore/IShearcore.h"

class CCutPaperCtrlManager : public ICutPaperCtrlManager, private CEngineObjectManager<IShearcore> {
public:
    CCutPaperCtrlManager() : CEngineObjectManager(L"Shearcore.dll") {}
    ENGINE_OBJECT_MANAGER_BODY(ICutPaperCtrlManager)

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    // Calls the base by its qualified name, as an unqualified call would find this override and
    // recurse.
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }

    // Arguments and out pointers go through unchanged, here and below; this class neither checks
    // nor converts a value.
    int GetFn32Value(uint8_t* value) override { return ENGINE_OBJECT_CALL(GetFn32Value(value)); }
    int SetFn48Value(uint8_t value) override { return ENGINE_OBJECT_CALL(SetFn48Value(value)); }
    int ReadCheck(uint8_t mode, CheckReadResult* out) override { return ENGINE_OBJECT_CALL(ReadCheck(mode, out)); }
    // Passed on like the rest, so that this slot too has its counterpart in the engine.
    int Reserved(uint32_t arg) override { return ENGINE_OBJECT_CALL(Reserved(arg)); }
    int SendCheckPaperC() override { return ENGINE_OBJECT_CALL(SendCheckPaperC()); }
    int SelectSheet(uint8_t sheet) override { return ENGINE_OBJECT_CALL(SelectSheet(sheet)); }
    int SendFn81() override { return ENGINE_OBJECT_CALL(SendFn81()); }
    int SendFn82() override { return ENGINE_OBJECT_CALL(SendFn82()); }
    int SendFn83() override { return ENGINE_OBJECT_CALL(SendFn83()); }
    int SendFn84() override { return ENGINE_OBJECT_CALL(SendFn84()); }
    int SetFn85Value(uint8_t value) override { return ENGINE_OBJECT_CALL(SetFn85Value(value)); }
    int SelectPaperType(uint8_t type) override { return ENGINE_OBJECT_CALL(SelectPaperType(type)); }
    int SendFormFeed() override { return ENGINE_OBJECT_CALL(SendFormFeed()); }
    int SetReadMode(int mode) override { return ENGINE_OBJECT_CALL(SetReadMode(mode)); }
};
