// The design position of a component, streamed as the designers stream it.
#include "kt/classes/Component.h"
#include "kt/classes/Reader.h"
#include "kt/classes/Writer.h"

#include <cstdint>

namespace kt {

void TComponent::SetDesignPosition(int left, int top) {
    if (left == m_designLeft && top == m_designTop)
        return;
    m_designLeft = left;
    m_designTop = top;
}

void TComponent::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    auto readInt = [](TReader& reader) {
        int64_t v = reader.ReadInteger();
        if (v < INT32_MIN || v > INT32_MAX)
            throw EReadError("Invalid property value: " + std::to_string(v) + " is out of range");
        return int(v);
    };
    filer.DefineProperty(
        "Left", [this, readInt](TReader& r) { m_designLeft = readInt(r); },
        [this](TWriter& w) { w.WriteInteger(m_designLeft); }, !m_designInfo && m_designLeft != 0);
    filer.DefineProperty(
        "Top", [this, readInt](TReader& r) { m_designTop = readInt(r); },
        [this](TWriter& w) { w.WriteInteger(m_designTop); }, !m_designInfo && m_designTop != 0);
    filer.DefineProperty(
        "DesignInfo",
        [this, readInt](TReader& r) {
            uint32_t info = uint32_t(readInt(r));
            m_designLeft = int(info & 0xFFFF);
            m_designTop = int(info >> 16);
            m_designInfo = true;
        },
        [this](TWriter& w) {
            w.WriteInteger(
                int32_t(uint32_t(m_designLeft & 0xFFFF) | uint32_t(m_designTop & 0xFFFF) << 16));
        },
        m_designInfo && (m_designLeft != 0 || m_designTop != 0));
}

} // namespace kt
