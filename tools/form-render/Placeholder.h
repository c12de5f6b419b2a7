#pragma once
// What form-render --placeholders shows for a control of a class the toolkit lacks: a frame at
// its bounds, labelled with its name and class. Its other properties are read and dropped.
#include "kt/classes/Reader.h"
#include "kt/controls/CustomControl.h"

#include <string>

namespace kt {

class TPlaceholder : public TCustomControl {
    KT_CLASS(TPlaceholder, TCustomControl)
public:
    TPlaceholder(TComponent* owner, std::string className);
    const std::string& StandsFor() const { return m_className; }

    // Stand-ins for TReader::SetStandIn: placeholders that take their bounds from the stream.
    static TReader::TStandIn StandIn();

protected:
    void Paint() override;

private:
    std::string m_className;
};

} // namespace kt
