/*
 * Ties groups of radio buttons to configuration values in the constructor and lets the base class
 * show them. Refresh adds one rule, that the delay controls depend on the interface type.
 */
#include "GeneralPage.h"

namespace stripetuner {

namespace {
const int kDelayIds[] = {1030, 1031, 1032, 1033, 1034, 1035};
const int kDelayGroup = 1129;
}  // namespace

CGeneralPage::CGeneralPage(ReaderContext* ctx) : CSettingsPage(IDD_GENERAL_PAGE, ctx, "General", 0x4001) {
    AddRadioGroup(kBeepVolume, {1027, 1028, 1029, 1042, 1041}, '0');
    AddRadioGroup(kEnableMsr, {1022, 1023}, '0');
    AddRadioGroup(kFormatDirection, {1037, 1040, 1038, 1039}, '0');
    AddRadioGroup(kInterCharDelay, {1030, 1031, 1032, 1033, 1034, 1035}, '0');
}

void CGeneralPage::Refresh() {
    ShowDeclared();
    int type = Config().interfaceType;
    // An unknown interface keeps the delays available, just as a PS/2 keyboard does.
    bool delays = type == kIfPs2Keyboard || type == kIfUnknown;
    for (int id : kDelayIds) EnableItem(id, delays);
    EnableItem(kDelayGroup, delays);
}

void CGeneralPage::OnDefaultPage() {
    ResetGeneralDefaults(Config());
    Refresh();
}

}  // namespace stripetuner
