/*
 * Routes the listing and creation of reader connections through a replaceable handler table, where
 * each call falls back on its own library function when its handler is null.
 */
#include "ReaderAccess.h"

namespace stripetuner {

namespace {
ReaderAccessHandlers g_access;
}  // namespace

void SetReaderAccess(const ReaderAccessHandlers* handlers) { g_access = handlers ? *handlers : ReaderAccessHandlers(); }

void ListReaders(int interfaceType, ReaderList& list) {
    if (g_access.enumerate) g_access.enumerate(interfaceType, list);
    else EnumerateReaders(interfaceType, list);
}

ReaderPort* NewReaderPort(int interfaceType) {
    if (g_access.create) return g_access.create(interfaceType);
    return CreateReaderPort(interfaceType);
}

}  // namespace stripetuner
