// The port list, enumeration and selection.
#include "VQCommTestBase.h"

#include <cstring>

namespace {

// Copies the field up to its terminating zero, so EXPECT_EQ compares text; two bare wchar_t
// pointers would be compared by address.
std::wstring Text(const wchar_t* field) { return std::wstring(field); }

}  // namespace

TEST_F(VQCommTest, EveryFunctionIsExportedUnderItsPlainNameOnly)
{
    // A 32-bit stdcall export may carry a decorated name ending in its argument bytes, here 16 for
    // four 4-byte arguments. Programs that bind by the plain name need it undecorated.
    EXPECT_EQ(nullptr, GetProcAddress(lib->Module(), "VQC_Read@16"));
    EXPECT_EQ(nullptr, GetProcAddress(lib->Module(), "_VQC_Read@16"));
    EXPECT_NE(nullptr, GetProcAddress(lib->Module(), "VQC_UnregistReciveDataCallBack"));
}

TEST_F(VQCommTest, WithoutAPortListThereIsOneUsbPortWithTheDevice)
{
    uint32_t count = 99;
    ASSERT_EQ(VQC_OK, lib->EnumPort(nullptr, 0, &count, 0));
    ASSERT_EQ(1u, count);
    PortRecord rec;
    // Filled with a nonzero pattern so that the zero found in serialParam below must come from the
    // library.
    std::memset(&rec, 0xCC, sizeof rec);
    PortRecord* array[1] = {&rec};
    ASSERT_EQ(VQC_OK, lib->EnumPort(array, 1, &count, 0));
    EXPECT_EQ(L"USB", Text(rec.portKind));
    EXPECT_EQ(L"USB001", Text(rec.portName));
    EXPECT_EQ(L"VQ-K710-HX", Text(rec.deviceName));  // the model the device reports
    EXPECT_EQ(0, rec.recordType);
    EXPECT_EQ(0, rec.serialParam[0]);  // every byte not named is zero
    EXPECT_EQ(VQC_OK, lib->CommunicationTest(&rec));
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->EnumPort(nullptr, 0, nullptr, 0));
}

TEST_F(VQCommTest, PortListOffersEveryKindInItsOrder)
{
    // Six sections but five ports: SCSI is not a kind the library lists, so Port6 is left out
    // without failing the enumeration.
    sandbox->WriteIni("[Port1]\nKind=COM\nName=COM3\n"
                      "[Port2]\nKind=LPT\nName=LPT1\n"
                      "[Port3]\nKind=USB\nName=USB002\nDeviceName=VQ-K710 Second\n"
                      "[Port4]\nKind=NET\nName=127.0.0.5\nInterface=QJ-M Wi-Fi\n"
                      "[Port5]\nKind=BT\nName=BT01\nDevice=0\n"
                      "[Port6]\nKind=SCSI\nName=X\n");
    uint32_t count = 0;
    ASSERT_EQ(VQC_OK, lib->EnumPort(nullptr, 0, &count, 1));
    ASSERT_EQ(5u, count);
    std::vector<PortRecord> recs(count);
    // The library takes an array of pointers to records. recs must not grow once these are taken,
    // or they would dangle.
    std::vector<PortRecord*> ptrs;
    for (auto& r : recs)
        ptrs.push_back(&r);
    ASSERT_EQ(VQC_OK, lib->EnumPort(ptrs.data(), count, &count, 1));
    const wchar_t* kinds[] = {L"COM", L"LPT", L"USB", L"NET", L"BT"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(kinds[i], Text(recs[i].portKind)) << i;
    EXPECT_EQ(L"127.0.0.5", Text(recs[3].portName));
    EXPECT_EQ(L"QJ-M Wi-Fi", Text(recs[3].interfaceName));
    EXPECT_EQ(L"VQ-K710 Second", Text(recs[2].deviceName));
    EXPECT_EQ(VQC_OK, lib->CommunicationTest(&recs[0]));
    // A listed port with Device=0 times out, while COM9 below, absent from the list, gives
    // VQC_E_COMM, so callers can tell a silent device from an unknown port.
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&recs[4]));  // no device behind it

    PortRecord unknown = vqtest::VQCommLibrary::Record(L"COM", L"COM9");
    EXPECT_EQ(VQC_E_COMM, lib->CommunicationTest(&unknown));
}

TEST_F(VQCommTest, EnumDevPortReportsTheNeededCountWhenTheArrayIsShort)
{
    // The COM ports stand at places 1, 3 and 4, so the filter must skip the USB port and keep the
    // order COM1, COM2, COM3.
    sandbox->WriteIni("[Port1]\nKind=COM\nName=COM1\n[Port2]\nKind=USB\nName=USB001\n"
                      "[Port3]\nKind=COM\nName=COM2\n[Port4]\nKind=COM\nName=COM3\n");
    std::vector<PortRecord> recs(3);
    PortRecord* ptrs[3] = {&recs[0], &recs[1], &recs[2]};
    uint32_t needed = 0;
    // SERIAL selects the same three ports as COM. With room for two the call fails, yet needed
    // still gets the full 3 so that the caller can retry.
    EXPECT_EQ(VQC_E_SMALL_BUFFER, lib->EnumDevPort(L"SERIAL", ptrs, 2, &needed));
    EXPECT_EQ(3u, needed);
    needed = 0;
    ASSERT_EQ(VQC_OK, lib->EnumDevPort(L"COM", ptrs, 3, &needed));
    EXPECT_EQ(3u, needed);
    EXPECT_EQ(L"COM1", Text(recs[0].portName));
    EXPECT_EQ(L"COM3", Text(recs[2].portName));
    // A known kind without ports succeeds with a count of 0, whereas an unknown kind name such as
    // FLOPPY is a bad argument.
    ASSERT_EQ(VQC_OK, lib->EnumDevPort(L"LPT", ptrs, 3, &needed));
    EXPECT_EQ(0u, needed);
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->EnumDevPort(L"FLOPPY", ptrs, 3, &needed));
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->EnumDevPort(L"COM", ptrs, 3, nullptr));
}

TEST_F(VQCommTest, AddedPortsAreEnumeratedUntilRemoved)
{
    // No port list is written here, so the library starts with its one USB port; adding this
    // record makes two, and the added one comes last.
    PortRecord net = vqtest::VQCommLibrary::Record(L"NET", L"127.0.0.9");
    wcscpy(net.deviceName, L"VQ-K710");
    ASSERT_EQ(VQC_OK, lib->AddPort(&net));
    uint32_t count = 0;
    lib->EnumPort(nullptr, 0, &count, 0);
    ASSERT_EQ(2u, count);
    PortRecord a, b;
    PortRecord* ptrs[2] = {&a, &b};
    ASSERT_EQ(VQC_OK, lib->EnumPort(ptrs, 2, &count, 0));
    EXPECT_EQ(L"127.0.0.9", Text(b.portName));
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&b));  // nothing behind a hand-added port

    ASSERT_EQ(VQC_OK, lib->RemovePort(&net));
    // The enumeration filled this record with the default USB port. Even that one can be removed,
    // which leaves an empty list; removing it a second time fails with VQC_E_COMM.
    ASSERT_EQ(VQC_OK, lib->RemovePort(&a));
    lib->EnumPort(nullptr, 0, &count, 0);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(VQC_E_COMM, lib->RemovePort(&a));
    PortRecord bad = vqtest::VQCommLibrary::Record(L"XYZ", L"1");
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->AddPort(&bad));
}

TEST_F(VQCommTest, GetPortGivesTheSelectedRecordAndToleratesNull)
{
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->GetPort(nullptr));
    PortRecord cur;
    ASSERT_EQ(VQC_OK, lib->GetPort(&cur));
    EXPECT_EQ(L"USB001", Text(cur.portName));

    PortRecord mine = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    wcscpy(mine.deviceName, L"Renamed");
    mine.cmdLineC = 1;
    mine.recordType = 3;
    ASSERT_EQ(VQC_OK, lib->SetPort(&mine));
    ASSERT_EQ(VQC_OK, lib->GetPort(&cur));
    // Compares only the bytes before portPath, because the library fills that field when it is
    // empty and the whole records would differ.
    EXPECT_EQ(0, std::memcmp(&cur, &mine, offsetof(PortRecord, portPath)));
    EXPECT_EQ(L"Renamed", Text(cur.deviceName));
    EXPECT_EQ(L"USB001", Text(cur.portPath));  // the library fills what the record left empty
    EXPECT_EQ(3, cur.recordType);
}

TEST_F(VQCommTest, SmallQueriesAnswerAsTheProgramsExpect)
{
    uint32_t v = 0;
    EXPECT_EQ(VQC_OK, lib->IsSupported(6, &v));
    EXPECT_EQ(1u, v);
    // v still holds 1 from the query before, so the 0 proves that the call wrote it: a missing
    // feature is reported through v, with VQC_OK as the result.
    EXPECT_EQ(VQC_OK, lib->IsSupported(5, &v));
    EXPECT_EQ(0u, v);
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->IsSupported(6, nullptr));
    EXPECT_EQ(VQC_OK, lib->SetCaller(3));
    EXPECT_EQ(VQC_OK, lib->GetCaller(&v));
    EXPECT_EQ(3u, v);
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, lib->SetCaller(5));
    EXPECT_EQ(VQC_OK, lib->SetModelType(1));
    char name[160];
    // GetDeviceName takes no buffer size, so the caller must supply enough room. The zero found at
    // index 159 shows that the library writes as far as the last of these 160 bytes.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(VQC_OK, lib->GetDeviceName(name));
    EXPECT_STREQ("VQ-K710-HX", name);
    EXPECT_EQ(0, name[159]);
    sandbox->SetState("ident.model=VQ-K310-HX\nident.serial=SN42");
    ASSERT_EQ(VQC_OK, lib->GetDeviceName(name));
    EXPECT_STREQ("VQ-K310-HX", name);
    ASSERT_EQ(VQC_OK, lib->GetSerialNumber(name));
    EXPECT_STREQ("SN42", name);
    EXPECT_EQ(VQC_E_NOT_SUPPORTED, lib->Backup(L"x.bin"));
    EXPECT_EQ(VQC_OK, lib->IsEnableCommand(1, &v));
    EXPECT_EQ(VQC_OK, lib->RegistReciveDataCallBack(1, 2, 3, 4, 5));
    EXPECT_EQ(VQC_OK, lib->UnregistReciveDataCallBack(1));
}

TEST_F(VQCommTest, AnsweredCommunicationTestSelectsThePortAndNamesItsDevice)
{
    sandbox->WriteIni("[Port1]\nKind=USB\nName=USB001\n"
                      "[Port2]\nKind=COM\nName=COM3\nDeviceName=VQ-K710-LN\n"
                      "[Port3]\nKind=COM\nName=COM4\nTestFails=1\n");
    ASSERT_EQ(VQC_OK, lib->OpenPort());  // USB001, the first of the list
    PortRecord com3 = vqtest::VQCommLibrary::Record(L"COM", L"COM3");
    // The record goes both ways: com3 holds just kind and name, and the successful test fills in
    // deviceName from the port's entry in the list.
    ASSERT_EQ(VQC_OK, lib->CommunicationTest(&com3));
    EXPECT_EQ(L"VQ-K710-LN", Text(com3.deviceName));
    PortRecord cur;
    ASSERT_EQ(VQC_OK, lib->GetPort(&cur));
    EXPECT_EQ(L"COM3", Text(cur.portName));
    EXPECT_EQ(L"VQ-K710-LN", Text(cur.deviceName));
    // The connection to the port selected before has ended; the tested one opens.
    uint32_t written = 0;
    EXPECT_EQ(VQC_E_COMM, lib->Write(reinterpret_cast<const uint8_t*>("\x10\x04\x01"), 3, &written, 100));
    ASSERT_EQ(VQC_OK, lib->Open(0));

    // Testing the open port keeps its connection.
    ASSERT_EQ(VQC_OK, lib->CommunicationTest(&com3));
    EXPECT_EQ(VQC_OK, Write({0x10, 0x04, 0x01}));

    // A port that does not answer changes neither the selection nor the record.
    PortRecord com4 = vqtest::VQCommLibrary::Record(L"COM", L"COM4");
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&com4));
    EXPECT_EQ(L"", Text(com4.deviceName));
    ASSERT_EQ(VQC_OK, lib->GetPort(&cur));
    EXPECT_EQ(L"COM3", Text(cur.portName));
    // The write works without another Open, so the failed test left COM3's connection alone as
    // well.
    EXPECT_EQ(VQC_OK, Write({0x10, 0x04, 0x01}));
}
