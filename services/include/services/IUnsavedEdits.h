#pragma once
// Edits in the plug-in data store that the device does not hold yet. The host says when a call
// may put a page's edits into the store, when the pages read the device and when a save took
// the store's values to the device; the store keeps, for each block that holds edits, what the
// device holds, and gives that back when the edits are thrown away, so that the setting file
// written at exit keeps what the device holds. The application's plug-in data store implements
// it (interface request 13). Slot order is declaration order.

class IUnsavedEdits {
public:
    virtual ~IUnsavedEdits() {}
    // Brackets a call that may put a page's edits into the store (a page being left, its
    // pending edits applied before a save). With edited true each block changed in between
    // holds edits from then on and keeps what it held before; with false the changes were no
    // edits.
    virtual void BeginApplyingEdits() = 0;
    virtual void EndApplyingEdits(bool edited) = 0;
    // Brackets the pages' read of the device. The first image a page stores for a block in
    // between is what the device holds; a page that keeps edits over the read stores its
    // image with them after it. A block that held edits keeps holding those that differ from
    // the device's image; every other block stored in between holds no edits any more. With
    // whole true every page read the device: the store holds what the setting file keeps at
    // exit (its save flag is set).
    virtual void BeginReadingDevice() = 0;
    virtual void EndReadingDevice(bool whole) = 0;
    // A save took the store's values to the device: no block holds edits any more.
    virtual void EditsSaved() = 0;
};
