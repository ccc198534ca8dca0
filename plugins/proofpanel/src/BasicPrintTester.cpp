/*
 * Prints with the printer's fonts A and B, using the column counts that the model information
 * gives for the chosen paper. Prepare stores the parameters; Run then takes the printer-test
 * engine through a fixed sequence of calls and reports progress between them. ColumnKey builds the
 * lookup path and ColumnsOf reads the number found there. The receipt destination gets extra steps
 * that the other destinations skip.
 */
#include "BasicPrintTester.h"

#include "services/IModelInfo.h"
#include "services/IOutsideManagers.h"

#include <cstdlib>

namespace {

const int kNoEngine = -5002;
const uintptr_t kPrintableAreaUnit = 64;
const int kModeReceipt = 5;
const int kModeSheet = 2;

const char* PaperName(int32_t paper)
{
    switch (paper) {
    case 2: return "/58mm";
    case 3: return "/60mm";
    case 4: return "/69_5mm";
    case 5: return "/76mm";
    case 6: return "/80mm";
    case 7: return "/82_5mm";
    case 100: return "/Slip";
    case 101: return "/Validation";
    case 102: return "/Endorsement";
    default: return nullptr;
    }
}

} // namespace

int CBasicPrintTester::Prepare(const PrintParams* params)
{
    if (params)
        params_ = *params;
    return 1;
}

void CBasicPrintTester::Progress(uint32_t percent) const
{
    if (progress_)
        progress_(percent, context_);
}

// Builds the path piece by piece: paper 6, 203 dpi and emulation 1 give
// "PaperWidth/80mm_203/Emulation/Column" on a model with the key "DPI/Multiple", and the same path
// without "_203" on other models. A paper code without a name falls back to the model's default
// width.
std::string CBasicPrintTester::ColumnKey() const
{
    std::string key = "PaperWidth";
    if (const char* name = PaperName(params_.paper)) {
        key += name;
    } else if (modelInfo_) {
        // The model's default width is a bare name ("80mm"); it joins the path as one key.
        char width[64] = {};
        if (modelInfo_->GetValue("PaperWidth/Default", width, sizeof width, nullptr, 0) && width[0]) {
            if (width[0] != '/')
                key += '/';
            key += width;
        }
    }
    if (modelInfo_ && modelInfo_->HasKey("DPI/Multiple"))
        key += "_" + std::to_string(params_.dpi);
    key += params_.emulation == 1 ? "/Emulation" : "/Standard";
    key += "/Column";
    return key;
}

int CBasicPrintTester::ColumnsOf(const std::string& key) const
{
    char value[32] = {};
    // A missing key counts as 0 columns, and so does a value that does not start with a number.
    if (!modelInfo_ || !modelInfo_->GetValue(key, value, sizeof value, nullptr, 0))
        return 0;
    return static_cast<int>(std::strtol(value, nullptr, 10));
}

int CBasicPrintTester::SendLineFeed() const
{
    static const uint8_t kLineFeed[] = {0x0A};
    return printerTest_->Op3(reinterpret_cast<uintptr_t>(kLineFeed), sizeof kLineFeed);
}

int CBasicPrintTester::Run()
{
    if (!printerTest_)
        return kNoEngine;
    Progress(10);
    printerTest_->Op1();

    if (params_.destination == DEST_RECEIPT) {
        int area = 0;
        if (modelInfo_) {
            // The item id holds the paper code in its low byte and the emulation from bit 16 up:
            // paper 6 with emulation 1 adds 0x10006 to the group. Without model information area
            // stays 0.
            ModelItemId id = ITEM_GROUP_PRINTABLE_AREA + (static_cast<uint32_t>(params_.paper) & 0xFF) +
                             (static_cast<uint32_t>(params_.emulation) << 16);
            modelInfo_->GetItemInt(id, &area, nullptr, 0);
        }
        printerTest_->Op7(static_cast<uintptr_t>(area), kPrintableAreaUnit);
        SendLineFeed();
    }

    Progress(20);
    printerTest_->Op4(1, 1);
    SendLineFeed();
    Progress(30);

    std::string key = ColumnKey();
    int fontA = ColumnsOf(key + "/FontA");
    int fontB = ColumnsOf(key + "/FontB");

    if (params_.destination == DEST_ENDORSEMENT)
        printerTest_->Op9(0);
    int mode = params_.destination == DEST_RECEIPT ? kModeReceipt : kModeSheet;
    printerTest_->Op5(0, static_cast<uintptr_t>(fontA), static_cast<uintptr_t>(mode));
    SendLineFeed();
    printerTest_->Op5(1, static_cast<uintptr_t>(fontB), static_cast<uintptr_t>(mode));
    SendLineFeed();
    Progress(40);

    if (params_.destination == DEST_RECEIPT) {
        printerTest_->Op8();
        SendLineFeed();
    }
    Progress(50);
    Progress(70);

    // The answer of this call becomes the job's result; those of the calls before it are not used.
    int result = printerTest_->Op2(1);
    Progress(100);
    return result;
}
