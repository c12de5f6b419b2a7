#include "Placeholder.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/TypeInfo.h"

#include <algorithm>

namespace kt {

const TClassInfo& TPlaceholder::StaticClass() {
    static const auto info = TClassBuilder<TPlaceholder>("TPlaceholder").Build();
    return *info;
}

// Without bounds in the stream it has no size: a component that is no control (a data
// source, an action list) then shows nothing.
TPlaceholder::TPlaceholder(TComponent* owner, std::string className)
    : TCustomControl(owner), m_className(std::move(className)) {
    SetBounds(0, 0, 0, 0);
}

void TPlaceholder::Paint() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.Pen().SetColor(clGrayText);
    canvas.Rectangle(ClientRect());
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(3, 2, Name().empty() ? m_className : Name() + ": " + m_className);
    canvas.Brush().SetStyle(bsSolid);
}

TReader::TStandIn TPlaceholder::StandIn() {
    TReader::TStandIn standIn;
    standIn.Make = [](TComponent* root, const std::string& className) -> TComponent* {
        return new TPlaceholder(root, PrintableName(className));
    };
    standIn.ReadProperty = [](TComponent* component, const std::string& name, TReader& reader) {
        auto* placeholder = static_cast<TPlaceholder*>(component);
        const TValueType type = reader.NextValue();
        const bool integer =
            type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64;
        // Bounds as the designers store them; extents past what a control may have are kept
        // to what it may have.
        auto bound = [&](int64_t v) {
            const int64_t limit = placeholder->MaxExtent();
            return int(v < -limit ? -limit : v > limit ? limit : v);
        };
        if (integer && SameText(name, "Left"))
            placeholder->SetLeft(bound(reader.ReadInteger()));
        else if (integer && SameText(name, "Top"))
            placeholder->SetTop(bound(reader.ReadInteger()));
        else if (integer && SameText(name, "Width"))
            placeholder->SetWidth(std::max(0, bound(reader.ReadInteger())));
        else if (integer && SameText(name, "Height"))
            placeholder->SetHeight(std::max(0, bound(reader.ReadInteger())));
        else
            reader.SkipValue();
    };
    return standIn;
}

} // namespace kt
