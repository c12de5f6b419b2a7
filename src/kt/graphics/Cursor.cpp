/*
 * Converts cursor values to and from their identifier strings by scanning one shared table in both
 * directions, so a cursor added there becomes known to both lookups at once.
 */
#include "kt/graphics/Cursor.h"

#include <utility>

namespace kt {

namespace {
const std::pair<TCursor, const char*> kCursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};
} // namespace

// The match is exact and case-sensitive: "crArrow" is found, "crarrow" gives nullopt.
std::optional<TCursor> IdentToCursor(const std::string& name) {
    for (const auto& [value, ident] : kCursorNames)
        if (name == ident)
            return value;
    return std::nullopt;
}

// Were two entries to share a value, the earlier one would supply the name.
std::optional<std::string> CursorToIdent(TCursor cursor) {
    for (const auto& [value, ident] : kCursorNames)
        if (value == cursor)
            return std::string(ident);
    return std::nullopt;
}

} // namespace kt
