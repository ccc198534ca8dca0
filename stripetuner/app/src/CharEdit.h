#pragma once
// An edit that holds a byte string and shows every byte that has a name ("\cr", "\f1") by
// that name. The caret and the selection move over whole bytes; the text limit counts bytes.
#include "stripetuner/DataEditConfig.h"
#include "winkit/Window.h"

#include <functional>

namespace stripetuner {

class CCharEdit : public winkit::Window {
public:
    // Replaces the bytes, caret at the end, and gives the edit the focus.
    void SetBytes(const Bytes& bytes);
    void GetBytes(Bytes& bytes) const { bytes = m_bytes; }
    const Bytes& BytesHeld() const { return m_bytes; }
    // Inserts a byte before the caret byte (the whole content when the limit is 1).
    void InsertChar(uint8_t byte);
    uint8_t GetFirstByte() const { return m_bytes.empty() ? 0 : m_bytes[0]; }
    void Clear();
    size_t Caret() const { return m_caret; }
    size_t Limit() const { return m_limit; }

    // Called after every change of the bytes made by the user.
    std::function<void()> onChange;

    // The text position of a byte index, and the byte index at a text position.
    static int TextPosOf(const Bytes& bytes, size_t index);
    static size_t IndexAtTextPos(const Bytes& bytes, int pos);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnChar(uint8_t c);
    bool InsertAtCaret(uint8_t c);
    bool DeleteSelection();
    void Redisplay();
    void Changed();
    size_t ByteAtPoint(LPARAM lp);

    Bytes m_bytes;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    size_t m_moving = 0;
    size_t m_limit = 0x7FFFFFFE;
};

}  // namespace stripetuner
