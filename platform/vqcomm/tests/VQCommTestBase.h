#pragma once
// A fixture with a sandbox of its own and the library bound by name.
#include "testkit/CommSandbox.h"
#include "testkit/VQCommLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class VQCommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.reset(new vqtest::CommSandbox());
        lib.reset(new vqtest::VQCommLibrary());
        ASSERT_TRUE(lib->Loaded());
    }
    void TearDown() override
    {
        lib.reset();
        sandbox.reset();
    }
    // A port list of one port of the given kind with extra INI lines.
    void OnePort(const std::string& lines, const std::string& kind = "USB", const std::string& name = "USB001")
    {
        sandbox->WriteIni("[Port1]\r\nKind=" + kind + "\r\nName=" + name + "\r\n" + lines);
    }
    uint32_t Write(const Bytes& b, uint32_t* written = nullptr)
    {
        uint32_t w = 0;
        uint32_t r = lib->Write(b.data(), static_cast<uint32_t>(b.size()), &w, 100);
        if (written)
            *written = w;
        return r;
    }
    uint32_t Read(Bytes& out, uint32_t timeoutMs = 100, uint32_t size = 65791)
    {
        std::vector<uint8_t> buf(size);
        uint32_t got = 0;
        uint32_t r = lib->Read(buf.data(), size, &got, timeoutMs);
        out.assign(buf.begin(), buf.begin() + got);
        return r;
    }

    std::unique_ptr<vqtest::CommSandbox> sandbox;
    std::unique_ptr<vqtest::VQCommLibrary> lib;
};
