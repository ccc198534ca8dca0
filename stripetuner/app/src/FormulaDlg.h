#pragma once
// The modal dialogs of the data-editing page: the sent-sequence formula of a card format, the
// added fields and the customized fields. Each works on copies and stores them on OK.
#include "ReaderContext.h"

#include <windows.h>

namespace stripetuner {

const UINT IDD_NEW_FIELD = 148;
const UINT IDD_CREDIT_CARD_FORMULA = 149;
const UINT IDD_DMV_FORMULA = 150;
const UINT IDD_AAMVA_FORMULA = 151;
const UINT IDD_CUSTOM_CARD_FORMULA = 152;
const UINT IDD_CUSTOM_FIELDS = 153;

// Opens the formula dialog of a format: 0 credit card, 1 DMV (older readers) or Custom2,
// 2 AAMVA, 3 Custom; `tracks` tells which track lists are offered.
INT_PTR RunFormulaDialog(HWND owner, ReaderContext* ctx, int format, bool oldSecondFormat, const bool tracks[3]);
// The added-fields dialog; `editing` is the formula being edited, or null.
INT_PTR RunNewFieldDialog(HWND owner, ReaderContext* ctx, const Bytes* editing);
// The customized-fields dialog of set 1 or 2.
INT_PTR RunCustomFieldsDialog(HWND owner, ReaderContext* ctx, const Bytes* editing, int set);

}  // namespace stripetuner
