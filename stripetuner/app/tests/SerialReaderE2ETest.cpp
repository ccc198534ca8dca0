// Stripetuner.exe with a reader on a serial port (COM5; the simulated reader answers on the other
// end of the pseudo-terminal pair, COM6): selected, edited and written back from outside.
#include "DriverPicture.h"
#include "SerialFrontEnd.h"
#include "SerialLine.h"
#include "StripetunerDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace stdriver;

namespace {

// Selects COM5 on the interface selection and waits until the reader there has been read.
void SelectCom5(HWND main) {
    PostClick(main, 1229);  // SELECT READER INTERFACE
    HWND select = WaitChildDialog(main, 1235);
    ASSERT_NE(nullptr, select);
    PostClick(select, 1235);  // RS232
    Sleep(300);
    HWND combo = GetDlgItem(select, 1241);
    int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    int com5 = -1;
    for (int i = 0; i < count; ++i) {
        wchar_t name[64] = L"";
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
        if (std::wstring(name) == L"COM5") com5 = i;
    }
    ASSERT_GE(com5, 0) << "COM5 is offered";
    SendMessageW(combo, CB_SETCURSEL, com5, 0);
    PostClick(select, IDOK);
    for (int i = 0; i < 600 && IsWindow(select); ++i) Sleep(50);
    ASSERT_FALSE(IsWindow(select)) << "the selection closes once the reader answered";
}

// Starts the reader's end of the line on COM6 and the program with no reader remembered, and
// selects the reader on COM5.
void StartOnCom5(zentra::SerialFrontEnd& frontEnd, Program& program, HWND& main) {
    ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
    main = StartFresh(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NO_FATAL_FAILURE(SelectCom5(main));
}

// Starts as StartOnCom5 and opens CHANGE BASIC READER SETTINGS.
void OpenBasicOnCom5(zentra::SerialFrontEnd& frontEnd, Program& program, HWND& main, BasicDialog& basic) {
    ASSERT_NO_FATAL_FAILURE(StartOnCom5(frontEnd, program, main));
    basic = OpenBasic(main);
    ASSERT_NE(nullptr, basic.general);
}

// Starts as StartOnCom5 and opens CHANGE ADVANCED READER SETTINGS; answers the dialog and its
// Manual Command page.
void OpenManualCommandOnCom5(zentra::SerialFrontEnd& frontEnd, Program& program, HWND& main, HWND& advanced,
                             HWND& manual) {
    ASSERT_NO_FATAL_FAILURE(StartOnCom5(frontEnd, program, main));
    PostClick(main, 1232);  // CHANGE ADVANCED READER SETTINGS
    advanced = WaitChildDialog(main, 1237);
    ASSERT_NE(nullptr, advanced);
    manual = ChildDialogWith(advanced, 1227);
    ASSERT_NE(nullptr, manual);
}

// Ends a run with a second reader on the line: the program exits, the line goes back to the first
// reader, and both readers' ends stop.
void EndWithTwoReaders(Program& program, HWND main, zentra::SerialFrontEnd& firstEnd,
                       zentra::SerialFrontEnd& secondEnd) {
    EXPECT_TRUE(ExitsCleanly(program, main));
    EXPECT_TRUE(serialline::OrderTheLine("reader=1"));
    secondEnd.Stop();
    firstEnd.Stop();
}

// Opens CHANGE BASIC READER SETTINGS on its RS232 Parameter page; answers the dialog and the page.
std::pair<HWND, HWND> OpenRs232Page(HWND main) {
    PostClick(main, 1231);  // CHANGE BASIC READER SETTINGS
    HWND basic = WaitChildDialog(main, 1126);
    if (!basic) return {nullptr, nullptr};
    PostMessageW(GetDlgItem(basic, 1126), TCM_SETCURSEL, 2, 0);  // RS232 Parameter
    return {basic, WaitChildDialog(basic, 1073)};
}

bool Checked(HWND page, int id) { return SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Answers the timed message's text and closes it, after a picture of it in screens\<picture>.png.
std::wstring PictureMessage(Program& program, HWND main, const wchar_t* picture) {
    if (program.Wait(L"Cardglyd configuration utility", main)) Picture(picture);
    return TakeMessage(program, main);
}

}  // namespace

TEST(SerialReaderE2ETest, ReaderOnASerialPortIsSelectedEditedAndWritten) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    zentra::ZentraReader reader;
    zentra::SerialFrontEnd frontEnd(reader);
    ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    ASSERT_NO_FATAL_FAILURE(SelectCom5(main));

    auto [basic, rs232] = OpenRs232Page(main);
    ASSERT_NE(nullptr, rs232);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(rs232, 1073))) << "RS232 settings of an RS232 reader";
    EXPECT_TRUE(Checked(rs232, 1072)) << "9600";
    EXPECT_EQ(L"17", TextOf(GetDlgItem(rs232, 1067)));
    PostClick(rs232, 1061);  // RTS/CTS
    PostClick(basic, 1012);  // Send to MSR
    EXPECT_EQ(L"The configuration settings have been written to Cardglyd device successfully!\n",
              TakeMessage(program, main));
    frontEnd.Lock();
    EXPECT_EQ('1', reader.Setting(0x44)) << "the handshake reached the reader";
    frontEnd.Unlock();

    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    ASSERT_TRUE(program.WaitExit(&code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(1u, ReadSetting(L"InterfaceType", 99));
    frontEnd.Stop();
}

// A reader on 19200 baud is reset to its factory settings: it goes to 9600 baud at once, the
// program follows it there, reads it back and shows its settings.
TEST(SerialReaderE2ETest, DefaultAllFollowsTheReaderToItsDefaultLine) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    zentra::ZentraReader reader;
    reader.firmwareText = "ZENTRA VALUE V2.00";  // takes a new line as soon as it is sent one
    zentra::SerialFrontEnd frontEnd(reader);
    ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    ASSERT_NO_FATAL_FAILURE(SelectCom5(main));

    auto [basic, rs232] = OpenRs232Page(main);
    ASSERT_NE(nullptr, rs232);
    PostClick(rs232, 1073);  // 19200
    PostClick(basic, 1012);  // Send to MSR
    EXPECT_EQ(L"The configuration settings have been written to Cardglyd device successfully!\n",
              TakeMessage(program, main));
    frontEnd.Lock();
    EXPECT_EQ(19200, reader.BaudRate());
    frontEnd.Unlock();

    PostClick(basic, 1219);  // Default All
    EXPECT_EQ(L"Set default settings to Cardglyd device successfully!", TakeMessage(program, main));
    bool shown = false;
    for (int i = 0; i < 400 && !shown; ++i, Sleep(50)) shown = Checked(rs232, 1072);
    EXPECT_TRUE(shown) << "the page shows the reader's 9600 baud";
    EXPECT_FALSE(Checked(rs232, 1073));
    EXPECT_EQ(nullptr, program.Find(L"Cardglyd configuration utility", main)) << "no failure was said";
    frontEnd.Lock();
    EXPECT_EQ(9600, reader.BaudRate());
    frontEnd.Unlock();

    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    EXPECT_TRUE(program.WaitExit(&code));
    frontEnd.Stop();
}

// Another reader is put on the line while the settings of the first are open: Send writes none
// of the first one's values to it and says why, and CHECK CURRENT reports the reader now there,
// with its own firmware and family.
TEST(SerialReaderE2ETest, AReaderSwappedOnTheLineIsReportedAndNotWrittenOver) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    zentra::ZentraReader first;
    zentra::SerialFrontEnd firstEnd(first);
    ASSERT_TRUE(firstEnd.Start(L"\\\\.\\COM6"));
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    ASSERT_NO_FATAL_FAILURE(SelectCom5(main));
    auto [basic, rs232] = OpenRs232Page(main);
    ASSERT_NE(nullptr, rs232);
    PostClick(rs232, 1061);  // RTS/CTS

    zentra::ZentraReader second;
    second.firmwareText = "ZENTRA SECURE V4.10";
    zentra::SerialFrontEnd secondEnd(second);
    ASSERT_TRUE(secondEnd.Start(L"\\\\.\\COM9"));
    ASSERT_TRUE(serialline::OrderTheLine("reader=2"));
    PostClick(basic, 1012);  // Send to MSR
    EXPECT_EQ(L"Another reader answers on this connection now. Its settings have not been read: please open the "
              L"settings again to read them.",
              TakeMessage(program, main));
    secondEnd.Lock();
    EXPECT_EQ('0', second.Setting(0x44)) << "the first reader's page was written to the second";
    secondEnd.Unlock();
    for (int i = 0; i < 100 && IsWindowVisible(basic); ++i) Sleep(50);
    EXPECT_FALSE(IsWindowVisible(basic)) << "the pages of the first reader went";

    std::wstring report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(L"Firmware Version: ZENTRA SECURE V4.10")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"PrePAN:")) << report;

    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    EXPECT_TRUE(program.WaitExit(&code));
    EXPECT_TRUE(serialline::OrderTheLine("reader=1"));
    secondEnd.Stop();
    firstEnd.Stop();
}

// The reader's answer to a Send is lost on the line: whether it took the settings is not known.
// The program says so and reads back what the reader holds, which the pages then show. When the
// read-back is lost too, the pages close and the model counts as unread: the settings open again
// only on a new read of the reader.
TEST(SerialReaderE2ETest, ASendWithoutAnAnswerShowsWhatTheReaderHolds) {
    zentra::ZentraReader reader;  // of the standard family: the data-edit packet goes first
    zentra::SerialFrontEnd frontEnd(reader);
    Program program;
    HWND main = nullptr;
    BasicDialog basic = {};
    ASSERT_NO_FATAL_FAILURE(OpenBasicOnCom5(frontEnd, program, main, basic));

    PostClick(basic.general, 1027);  // Beep OFF
    ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=SFA"));  // the answer to the data-edit packet
    PostClick(basic.dialog, 1012);                          // Send to MSR
    EXPECT_EQ(L"The reader did not answer after the settings were sent, so it is not known whether it took them. "
              L"Its settings have been read back: the pages show what it holds now.",
              PictureMessage(program, main, L"stripetuner_send_unanswered_read_back"));
    frontEnd.Lock();
    EXPECT_EQ('2', reader.Setting(0x11)) << "the settings packet did not go after the unanswered one";
    frontEnd.Unlock();
    EXPECT_TRUE(Checked(basic.general, 1029)) << "beep HIGH, as the reader holds it";
    EXPECT_FALSE(Checked(basic.general, 1027));
    EXPECT_TRUE(IsWindowVisible(basic.dialog));

    PostClick(basic.general, 1027);  // Beep OFF again; now the read-back is lost as well
    ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=SFA"));
    ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=R1F"));
    PostClick(basic.dialog, 1012);
    EXPECT_EQ(L"The reader did not answer after the settings were sent, so it is not known whether it took them, "
              L"and its settings could not be read back. The settings pages close: open them again to read the "
              L"reader.",
              PictureMessage(program, main, L"stripetuner_send_unanswered_not_read_back"));
    for (int i = 0; i < 100 && IsWindow(basic.dialog); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(basic.dialog)) << "the pages of values the reader may not hold went";

    BasicDialog again = OpenBasic(main);
    ASSERT_NE(nullptr, again.general) << "the settings open on a new read";
    EXPECT_TRUE(Checked(again.general, 1029)) << "beep HIGH, as the reader holds it";
    EXPECT_FALSE(Checked(again.general, 1027));
    EXPECT_TRUE(ExitsCleanly(program, main));
    frontEnd.Stop();
}

// A set command typed on the Manual Command page whose answer is lost may have been taken: the
// settings are read back, the program says that whether the reader took it is not known, and the
// pages show what the reader holds. When the read-back is lost too, the settings dialogs close,
// and they open again on a new read of the reader.
TEST(SerialReaderE2ETest, AManualSetCommandWithoutAnAnswerShowsWhatTheReaderHolds) {
    zentra::ZentraReader reader;
    zentra::SerialFrontEnd frontEnd(reader);
    Program program;
    HWND main = nullptr;
    HWND advanced = nullptr, manual = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenManualCommandOnCom5(frontEnd, program, main, advanced, manual));

    const struct {
        const wchar_t* command;  // a beep volume for the reader
        uint8_t beep;
        bool readBackLost;
    } cases[] = {{L"\\x53\\x11\\x01\\x30", '0', false}, {L"\\x53\\x11\\x01\\x31", '1', true}};
    for (const auto& c : cases) {
        SendMessageW(GetDlgItem(manual, 1227), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.command));
        ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=S11"));
        if (c.readBackLost) {
            ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=R1F"));
        }
        PostClick(manual, 1226);  // Send Command
        EXPECT_EQ(L"Send Command---failed!", TakeMessage(program, main));
        if (c.readBackLost) {
            EXPECT_EQ(L"The command was sent, but the reader's settings could not be read back. The settings pages "
                      L"close: open them again to read the reader.",
                      TakeMessage(program, main));
            for (int i = 0; i < 100 && IsWindow(advanced); ++i) Sleep(50);
            EXPECT_FALSE(IsWindow(advanced)) << "the pages of values the reader may not hold went";
        } else {
            EXPECT_EQ(L"The reader did not answer the command, so it is not known whether it took it. Its settings "
                      L"have been read back: the pages show what it holds now.",
                      PictureMessage(program, main, L"stripetuner_manual_set_unanswered_read_back"));
            // Send Command stays disabled until the read-back after the command is over.
            HWND send = GetDlgItem(manual, 1226);
            for (int i = 0; i < 300 && !IsWindowEnabled(send); ++i) Sleep(50);
        }
        frontEnd.Lock();
        EXPECT_EQ(c.beep, reader.Setting(0x11)) << "the reader took the command";
        frontEnd.Unlock();
        // The basic dialog shows the model read back, or, after the read-back was lost, reads the
        // reader before it opens: either way the beep the reader holds. (The Manual Command page
        // takes its clicks while the basic dialog hides it.)
        BasicDialog basic = OpenBasic(main);
        ASSERT_NE(nullptr, basic.general) << c.beep;
        for (int id : {1027, 1028})
            EXPECT_EQ(id - 1027 == c.beep - '0', Checked(basic.general, id)) << c.beep << ", control " << id;
        EXPECT_FALSE(Checked(basic.general, 1029)) << c.beep << ": beep HIGH, as before the command";
    }
    EXPECT_TRUE(ExitsCleanly(program, main));
    frontEnd.Stop();
}

// Default All resets the reader, but its settings cannot be read back: the program says just
// that, from either settings dialog, and the pages of the settings the reader held before go.
// They open again on a new read, which shows the reader's defaults.
TEST(SerialReaderE2ETest, DefaultAllWhoseReadBackIsLostSaysSoAndClosesThePages) {
    zentra::ZentraReader reader;
    reader.items[0x11] = {'0'};  // beep OFF
    zentra::SerialFrontEnd frontEnd(reader);
    Program program;
    HWND main = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnCom5(frontEnd, program, main));
    const std::wstring notReadBack =
        L"The reader was reset to its factory settings, but its settings could not be read back. The settings pages "
        L"close: open them again to read the reader.";

    BasicDialog basic = OpenBasic(main);
    ASSERT_NE(nullptr, basic.general);
    EXPECT_TRUE(Checked(basic.general, 1027)) << "beep OFF, as the reader holds it";
    ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=R1F"));
    PostClick(basic.dialog, 1219);  // Default All
    EXPECT_EQ(L"Set default settings to Cardglyd device successfully!", TakeMessage(program, main));
    EXPECT_EQ(notReadBack, PictureMessage(program, main, L"stripetuner_default_all_not_read_back"));
    for (int i = 0; i < 100 && IsWindow(basic.dialog); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(basic.dialog)) << "the pages of values the reader no longer holds went";
    frontEnd.Lock();
    EXPECT_EQ('2', reader.Setting(0x11)) << "the reader is at its defaults";
    reader.items[0x11] = {'0'};
    frontEnd.Unlock();

    PostClick(main, 1232);  // CHANGE ADVANCED READER SETTINGS: read first
    HWND advanced = WaitChildDialog(main, 1237);
    ASSERT_NE(nullptr, advanced);
    ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=R1F"));
    PostClick(advanced, 1239);  // Default All
    // Each exchange on the line takes seconds: the dialog goes before the message shows.
    for (int i = 0; i < 1200 && IsWindowVisible(advanced); ++i) Sleep(50);
    EXPECT_EQ(notReadBack, TakeMessage(program, main));
    for (int i = 0; i < 100 && IsWindow(advanced); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(advanced));

    basic = OpenBasic(main);
    ASSERT_NE(nullptr, basic.general) << "the settings open on a new read";
    EXPECT_TRUE(Checked(basic.general, 1029)) << "beep HIGH, the reader's default";
    EXPECT_FALSE(Checked(basic.general, 1027));
    EXPECT_TRUE(ExitsCleanly(program, main));
    frontEnd.Stop();
}

// The answer to the factory default is lost: the reader may have been reset or not. The program
// says that it does not know, and the pages of the settings before go; they open again on a new
// read, which shows what the reader holds.
TEST(SerialReaderE2ETest, DefaultAllWithoutAnAnswerSaysThatTheResetIsNotKnown) {
    zentra::ZentraReader reader;
    reader.items[0x11] = {'0'};  // beep OFF
    zentra::SerialFrontEnd frontEnd(reader);
    Program program;
    HWND main = nullptr;
    BasicDialog basic = {};
    ASSERT_NO_FATAL_FAILURE(OpenBasicOnCom5(frontEnd, program, main, basic));
    ASSERT_TRUE(serialline::OrderTheLine("cut=0 on=S18"));
    PostClick(basic.dialog, 1219);  // Default All
    EXPECT_EQ(L"The reader did not answer the factory default command, so it is not known whether it was reset. "
              L"The settings pages close: open them again to read the reader.",
              PictureMessage(program, main, L"stripetuner_default_all_unanswered"));
    for (int i = 0; i < 100 && IsWindow(basic.dialog); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(basic.dialog));

    basic = OpenBasic(main);
    ASSERT_NE(nullptr, basic.general) << "the settings open on a new read";
    EXPECT_TRUE(Checked(basic.general, 1029)) << "beep HIGH: the reader took the default";
    EXPECT_TRUE(ExitsCleanly(program, main));
    frontEnd.Stop();
}

// Another reader is put on the line while the settings of the first are open: Default All resets
// none of it and says why, as Send does.
TEST(SerialReaderE2ETest, DefaultAllDoesNotResetAReaderSwappedOnTheLine) {
    zentra::ZentraReader first;
    zentra::SerialFrontEnd firstEnd(first);
    Program program;
    HWND main = nullptr;
    BasicDialog basic = {};
    ASSERT_NO_FATAL_FAILURE(OpenBasicOnCom5(firstEnd, program, main, basic));

    zentra::ZentraReader second;
    second.firmwareText = "ZENTRA VALUE V2.00";
    second.items[0x11] = {'0'};  // beep OFF
    zentra::SerialFrontEnd secondEnd(second);
    ASSERT_TRUE(secondEnd.Start(L"\\\\.\\COM9"));
    ASSERT_TRUE(serialline::OrderTheLine("reader=2"));
    PostClick(basic.dialog, 1219);  // Default All
    EXPECT_EQ(L"Another reader answers on this connection now. Its settings have not been read: please open the "
              L"settings again to read them.",
              TakeMessage(program, main));
    for (int i = 0; i < 100 && IsWindow(basic.dialog); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(basic.dialog)) << "the pages of the first reader went";
    secondEnd.Lock();
    EXPECT_EQ('0', second.Setting(0x11)) << "the second reader was not reset";
    secondEnd.Unlock();

    ASSERT_NO_FATAL_FAILURE(EndWithTwoReaders(program, main, firstEnd, secondEnd));
}

// Another reader is put on the line while the reader is being reset: the rest of the reset goes
// to neither of them, the program says why and claims no success, and the pages of the first
// reader go.
TEST(SerialReaderE2ETest, DefaultAllSendsNoMoreOfTheResetToAReaderSwappedInDuringIt) {
    zentra::ZentraReader first;
    first.items[0x11] = {'0'};  // beep OFF until the reset
    zentra::SerialFrontEnd firstEnd(first);
    Program program;
    HWND main = nullptr;
    BasicDialog basic = {};
    ASSERT_NO_FATAL_FAILURE(OpenBasicOnCom5(firstEnd, program, main, basic));

    zentra::ZentraReader second;
    second.firmwareText = "ZENTRA VALUE V2.00";
    zentra::SerialFrontEnd secondEnd(second);
    ASSERT_TRUE(secondEnd.Start(L"\\\\.\\COM9"));
    const uint8_t separator = second.Setting(0x17);
    // The first reader's answer to the factory default is held on the line: the second reader is
    // put there once the first one is reset, before the program goes on.
    ASSERT_TRUE(serialline::OrderTheLine("delay=2400 on=S18"));
    PostClick(basic.dialog, 1219);  // Default All
    bool reset = false;
    for (int i = 0; i < 600 && !reset; ++i) {
        firstEnd.Lock();
        reset = first.Setting(0x11) == '2';
        firstEnd.Unlock();
        if (!reset) Sleep(20);
    }
    ASSERT_TRUE(reset) << "the first reader took the factory default";
    Sleep(500);  // its answer leaves the reader for the line, which holds it back
    ASSERT_TRUE(serialline::OrderTheLine("reader=2"));
    EXPECT_EQ(L"The reader was reset to its factory settings, but then another reader answered on this connection: "
              L"the last step of the reset was not sent to it. Its settings have not been read: please open the "
              L"settings again to read them.",
              PictureMessage(program, main, L"stripetuner_default_all_reader_swapped_during_reset"));
    EXPECT_EQ(nullptr, program.Find(L"Cardglyd configuration utility", main)) << "no other message, no success";
    for (int i = 0; i < 100 && IsWindow(basic.dialog); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(basic.dialog)) << "the pages of the first reader went";
    secondEnd.Lock();
    EXPECT_EQ(separator, second.Setting(0x17)) << "the rest of the reset went to the second reader";
    secondEnd.Unlock();

    ASSERT_NO_FATAL_FAILURE(EndWithTwoReaders(program, main, firstEnd, secondEnd));
}

// Another reader is put on the line while the settings of the first are open: a set command
// typed on the Manual Command page does not go to it, the program says why, and the settings
// dialogs of the first reader go, as after Send.
TEST(SerialReaderE2ETest, AManualCommandIsNotSentToAReaderSwappedOnTheLine) {
    zentra::ZentraReader first;
    zentra::SerialFrontEnd firstEnd(first);
    Program program;
    HWND main = nullptr;
    HWND advanced = nullptr, manual = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenManualCommandOnCom5(firstEnd, program, main, advanced, manual));

    zentra::ZentraReader second;
    second.firmwareText = "ZENTRA VALUE V2.00";
    zentra::SerialFrontEnd secondEnd(second);
    ASSERT_TRUE(secondEnd.Start(L"\\\\.\\COM9"));
    ASSERT_TRUE(serialline::OrderTheLine("reader=2"));
    SendMessageW(GetDlgItem(manual, 1227), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\x53\\x11\\x01\\x30"));
    PostClick(manual, 1226);  // Send Command: beep OFF
    EXPECT_EQ(L"Another reader answers on this connection now. Its settings have not been read: please open the "
              L"settings again to read them.",
              TakeMessage(program, main));
    for (int i = 0; i < 100 && IsWindow(advanced); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(advanced)) << "the pages of the first reader went";
    secondEnd.Lock();
    EXPECT_EQ('2', second.Setting(0x11)) << "the command went to the second reader";
    secondEnd.Unlock();

    ASSERT_NO_FATAL_FAILURE(EndWithTwoReaders(program, main, firstEnd, secondEnd));
}
