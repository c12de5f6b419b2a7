// The objects under /org/a11y/atspi/accessible: every method and property of the interfaces
// they implement, and the events that go out from the tree's changes.
#include "kt/accessibility/AtspiBridge.h"

#include "kt/accessibility/SdBusApi.h"
#include "kt/controls/Control.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace kt {

namespace {

constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr uint32_t kLayerWidget = 3;
constexpr uint32_t kLayerWindow = 7;

// The number in an object's path; false for a path that names none.
bool ParsePath(const char* path, TAccessibleId& id) {
    if (!path)
        return false;
    if (std::strcmp(path, kRootPath) == 0) {
        id = kAccessibleApplication;
        return true;
    }
    constexpr std::string_view prefix = "/org/a11y/atspi/accessible/";
    const std::string_view p(path);
    // The bare prefix, with no number behind it, is refused too, so the digits looked at below are
    // not empty.
    if (p.size() <= prefix.size() || p.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view digits = p.substr(prefix.size());
    // The number has to fill the rest of the path: ".../42" gives 42, while ".../42/x" stops at
    // the slash and is refused, as is a number too large for the type. Zero and leading zeros are
    // refused as well, so that "042" does not become a second path of object 42.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return error == std::errc() && end == digits.data() + digits.size() && id != 0 &&
           digits[0] != '0';
}

bool Is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

// Characters (code points) of UTF-8 text, and the text of characters [from, to).
int CharCount(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx and are not counted, so the count is that of the
    // leading bytes: "aé" is 61 C3 A9 and gives 2.
    int n = 0;
    for (char c : text)
        n += (uint8_t(c) & 0xC0) != 0x80;
    return n;
}
std::string Substring(const std::string& text, int from, int to) {
    // Both start at the end of the text, so a position past the last character means the end. For
    // "aéb" (61 C3 A9 62) and [1, 2), the character at byte 1 sets start = 1 and the one at byte 3
    // sets end = 3, which gives the two bytes of "é". With from >= to the result is empty.
    size_t start = text.size(), end = text.size();
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0xC0) == 0x80)
            continue;
        if (n == from)
            start = i;
        if (n == to) {
            end = i;
            break;
        }
        ++n;
    }
    return start >= end ? std::string() : text.substr(start, end - start);
}

} // namespace

// The reverse of ParsePath. It builds the path from the number alone, without asking the tree, so
// it also works for an object that is already gone.
std::string TAtspiBridge::PathOf(TAccessibleId id) const {
    return id == kAccessibleApplication ? std::string(kRootPath)
                                        : "/org/a11y/atspi/accessible/" + std::to_string(id);
}

// The objects of the tree are served on this one connection, so its unique name goes with
// whichever path is given. Writes one complete (so), as fits an array element or an opened
// variant.
void TAtspiBridge::AppendReference(sd_bus_message* m, TAccessibleId id) {
    const std::string path = PathOf(id);
    SdBus()->sd_bus_message_append(m, "(so)", m_uniqueName.c_str(), path.c_str());
}

void TAtspiBridge::AppendNullReference(sd_bus_message* m) {
    SdBus()->sd_bus_message_append(m, "(so)", m_uniqueName.c_str(), kNullPath);
}

// Decides which calls OnCall lets through, which interfaces the property calls accept and what
// GetInterfaces lists, so the three agree. Value, Action and Text depend on what the tree says
// about the object at that moment. The application has just Accessible and Application; for a
// control, Application falls through to false.
bool TAtspiBridge::HasInterface(TAccessibleId id, const std::string& iface) {
    if (iface == kAccessible)
        return true;
    if (id == kAccessibleApplication)
        return iface == kApplication;
    if (iface == kComponent)
        return true;
    if (iface == kValue)
        return m_tree.Value(id).has_value();
    if (iface == kAction)
        return !m_tree.Actions(id).empty();
    if (iface == kText)
        return m_tree.HasText(id);
    return false;
}

int TAtspiBridge::OnCall(sd_bus_message* call) {
    const SdBusApi& api = *SdBus();
    uint8_t type = 0;
    if (api.sd_bus_message_get_type(call, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL)
        return 0;
    const char* iface = api.sd_bus_message_get_interface(call);
    const char* member = api.sd_bus_message_get_member(call);
    TAccessibleId id = 0;
    // ParsePath has to come first, as it fills in the id that Exists looks up. A client may still
    // hold the path of an object that has been removed; it gets an error here, and the handlers
    // below can count on an id that exists.
    if (!ParsePath(api.sd_bus_message_get_path(call), id) || !m_tree.Exists(id)) {
        api.sd_bus_reply_method_errorf(call, kUnknownObject, "No such object");
        return 1;
    }
    // D-Bus lets a caller leave out the interface, but here GetAttributes, for one, belongs to
    // both Accessible and Text, so the name of a method is not enough.
    if (!iface || !member) {
        api.sd_bus_reply_method_errorf(call, kUnknownMethod, "A call needs an interface");
        return 1;
    }
    // A handler may turn a switch, whose OnChange may run any code of the program's: an
    // exception stays here and the caller gets an error.
    try {
        // Properties is tested before HasInterface, which does not know it and would refuse it.
        // The interface whose property is wanted is an argument, checked in AnswerProperty.
        if (std::strcmp(iface, kProperties) == 0)
            AnswerProperty(call, id, member);
        else if (!HasInterface(id, iface))
            api.sd_bus_reply_method_errorf(call, kUnknownMethod, "No interface %s here", iface);
        else
            Answer(call, id, iface, member);
    } catch (const std::exception& e) {
        // The text goes in as an argument of "%s", so a percent sign in it is not taken for a
        // format. Letting the exception pass on would send it through the C code of sd-bus.
        api.sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.Failed", "%s", e.what());
    }
    // The call has been handled on this path, with errors included, so sd-bus must not give an
    // answer of its own.
    return 1;
}

// Appends one variant with the property's value and returns false for a name or interface it does
// not serve. Get turns false into UnknownProperty. GetAll asks for the names in its own table, so
// a property added here has to be entered there too if it is to be listed.
bool TAtspiBridge::AppendProperty(sd_bus_message* m, TAccessibleId id, const std::string& iface,
                                  const std::string& name) {
    const SdBusApi& api = *SdBus();
    // "v" is followed by the type inside the variant and then the value. These are variadic
    // arguments without conversion, so the C type has to match the code exactly: double for "d",
    // int for "i".
    const auto str = [&](const std::string& s) {
        return api.sd_bus_message_append(m, "v", "s", s.c_str()) >= 0;
    };
    const auto dbl = [&](double d) { return api.sd_bus_message_append(m, "v", "d", d) >= 0; };
    const auto i32 = [&](int v) { return api.sd_bus_message_append(m, "v", "i", v) >= 0; };
    if (iface == kAccessible) {
        if (name == "Name")
            return str(id == kAccessibleApplication ? std::string("SwitchDemo") : m_tree.Name(id));
        if (name == "Description")
            return str(m_tree.Description(id));
        if (name == "HelpText" || name == "Locale" || name == "AccessibleId")
            return str(name == "Locale" ? "C" : "");
        if (name == "ChildCount")
            return i32(int(m_tree.Children(id).size()));
        if (name == "Parent") {
            // The reference is a struct written by a helper, so the variant is opened and closed
            // by hand around it; once open, one of the three branches below has to fill it.
            if (api.sd_bus_message_open_container(m, 'v', "(so)") < 0)
                return false;
            // An object without a parent in the tree answers with the registry's root once Embed
            // has been answered, and with the null reference before that or without a registry.
            const std::optional<TAccessibleId> parent = m_tree.Parent(id);
            if (parent)
                AppendReference(m, *parent);
            else if (!m_registryName.empty())
                api.sd_bus_message_append(m, "(so)", m_registryName.c_str(),
                                          m_registryPath.c_str());
            else
                AppendNullReference(m);
            return api.sd_bus_message_close_container(m) >= 0;
        }
        return false;
    }
    if (iface == kApplication && id == kAccessibleApplication) {
        if (name == "ToolkitName")
            return str("ktRotarySwitch");
        if (name == "Version")
            return str("1.0");
        if (name == "AtspiVersion")
            return str("2.1");
        // Starts at 0 and is whatever a client last stored through Set.
        if (name == "Id")
            return i32(m_applicationId);
        return false;
    }
    if (iface == kValue) {
        // Fetched once, so the tests below look at one and the same state of the control.
        const std::optional<TAccessibleValue> v = m_tree.Value(id);
        if (!v)
            return false;
        if (name == "CurrentValue")
            return dbl(v->Current);
        if (name == "MinimumValue")
            return dbl(v->Minimum);
        if (name == "MaximumValue")
            return dbl(v->Maximum);
        if (name == "MinimumIncrement")
            return dbl(v->Increment);
        if (name == "Text")
            return str(v->Text);
        return false;
    }
    if (iface == kAction && name == "NActions")
        return i32(int(m_tree.Actions(id).size()));
    if (iface == kText && m_tree.HasText(id)) {
        if (name == "CharacterCount")
            return i32(CharCount(m_tree.Text(id)));
        if (name == "CaretOffset")
            return i32(m_tree.CaretOffset(id));
    }
    return false;
}

// Serves Get, GetAll and Set of the D-Bus Properties interface. The branches that succeed leave a
// finished reply for the common send at the end; the others answer with an error and return.
void TAtspiBridge::AnswerProperty(sd_bus_message* call, TAccessibleId id,
                                  const std::string& member) {
    const SdBusApi& api = *SdBus();
    // The 1 asks for the signature of the whole message. It is compared before reading, so a
    // malformed call reaches the last branch with nothing taken from it.
    const char* signature = api.sd_bus_message_get_signature(call, 1);
    const std::string sig = signature ? signature : "";
    sd_bus_message* reply = nullptr;
    if (member == "Get" && sig == "ss") {
        const char* iface = nullptr;
        const char* name = nullptr;
        // The read has to succeed before HasInterface may use iface; the short-circuit keeps that
        // order.
        if (api.sd_bus_message_read(call, "ss", &iface, &name) < 0 || !HasInterface(id, iface)) {
            api.sd_bus_reply_method_errorf(call, kInvalidArgs, "No such interface");
            return;
        }
        if (api.sd_bus_message_new_method_return(call, &reply) < 0)
            return;
        // The reply already exists here but has not been sent; it is dropped, and the caller gets
        // the error in its place, so that one call has one answer.
        if (!AppendProperty(reply, id, iface, name)) {
            api.sd_bus_message_unref(reply);
            api.sd_bus_reply_method_errorf(call, kUnknownProperty, "No property %s", name);
            return;
        }
    } else if (member == "GetAll" && sig == "s") {
        const char* iface = nullptr;
        if (api.sd_bus_message_read(call, "s", &iface) < 0 || !HasInterface(id, iface)) {
            api.sd_bus_reply_method_errorf(call, kInvalidArgs, "No such interface");
            return;
        }
        // The names that GetAll lists, in this order. AccessibleId is missing, though Get answers
        // it. Component has an empty list, which gives an empty dictionary and not an error.
        static const std::map<std::string, std::vector<const char*>> names = {
            {kAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "HelpText"}},
            {kApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
            {kValue, {"CurrentValue", "MinimumValue", "MaximumValue", "MinimumIncrement", "Text"}},
            {kAction, {"NActions"}},
            {kText, {"CharacterCount", "CaretOffset"}},
            {kComponent, {}}};
        if (api.sd_bus_message_new_method_return(call, &reply) < 0)
            return;
        api.sd_bus_message_open_container(reply, 'a', "{sv}");
        auto it = names.find(iface);
        if (it != names.end())
            for (const char* name : it->second) {
                api.sd_bus_message_open_container(reply, 'e', "sv");
                // A dictionary entry is the key and then its variant, so the name has to be
                // written before AppendProperty adds the value.
                api.sd_bus_message_append(reply, "s", name);
                AppendProperty(reply, id, iface, name);
                api.sd_bus_message_close_container(reply);
            }
        api.sd_bus_message_close_container(reply);
    } else if (member == "Set" && sig == "ssv") {
        const char* iface = nullptr;
        const char* name = nullptr;
        // Reads just the two names, which leaves the message standing at the variant. Its type
        // depends on the property, so the branches below read it themselves.
        if (api.sd_bus_message_read(call, "ss", &iface, &name) < 0) {
            api.sd_bus_reply_method_errorf(call, kInvalidArgs, "Bad arguments");
            return;
        }
        bool done = false;
        // The value has to come as a double: an integer in the variant makes the read fail.
        // SetValue may also turn it down, and both cases end in the same error.
        if (Is(iface, kValue) && Is(name, "CurrentValue") && HasInterface(id, kValue)) {
            double value = 0;
            done =
                api.sd_bus_message_read(call, "v", "d", &value) >= 0 && m_tree.SetValue(id, value);
        } else if (Is(iface, kApplication) && Is(name, "Id") && id == kAccessibleApplication) {
            int value = 0;
            done = api.sd_bus_message_read(call, "v", "i", &value) >= 0;
            if (done)
                m_applicationId = value;
        }
        if (!done) {
            api.sd_bus_reply_method_errorf(call, kInvalidArgs, "That property cannot be set so");
            return;
        }
        if (api.sd_bus_message_new_method_return(call, &reply) < 0)
            return;
    } else {
        api.sd_bus_reply_method_errorf(call, kUnknownMethod, "No such method or signature");
        return;
    }
    // With a null bus the reply goes out on the bus its message belongs to. Sending keeps what it
    // needs, so our own reference is given up right after.
    api.sd_bus_send(nullptr, reply, nullptr);
    api.sd_bus_message_unref(reply);
}

// Finds the method by interface and name. A branch checks its arguments first, creates the reply
// with begin and fills it; the send is shared at the end. A branch that returns early because of
// bad arguments has answered through fail, so the caller is not left waiting.
void TAtspiBridge::Answer(sd_bus_message* call, TAccessibleId id, const std::string& iface,
                          const std::string& member) {
    const SdBusApi& api = *SdBus();
    const char* signature = api.sd_bus_message_get_signature(call, 1);
    const std::string sig = signature ? signature : "";
    const auto fail = [&](const char* what) {
        api.sd_bus_reply_method_errorf(call, kInvalidArgs, "%s", what);
    };
    // Stays null until begin succeeds. Argument checks that use fail belong before begin, because
    // returning after it would leave this reply without its unref.
    sd_bus_message* reply = nullptr;
    const auto begin = [&] { return api.sd_bus_message_new_method_return(call, &reply) >= 0; };
    // Reads the arguments of signature `want`, or answers InvalidArgs and returns false.
    const auto args = [&](const char* want) {
        if (sig != want) {
            fail("Wrong arguments");
            return false;
        }
        return true;
    };
    // Cleared by the else at the end of an interface's chain of names, so that unknown methods
    // share one error below.
    bool known = true;
    if (iface == kAccessible) {
        if (member == "GetChildAtIndex") {
            int index = 0;
            if (!args("i") || api.sd_bus_message_read(call, "i", &index) < 0)
                return;
            const std::vector<TAccessibleId> children = m_tree.Children(id);
            // Tested while no reply exists yet, so fail can answer. With three children 0 to 2 are
            // valid; -1 and 3 get the error.
            if (index < 0 || size_t(index) >= children.size())
                return fail("No child at that index");
            if (!begin())
                return;
            AppendReference(reply, children[size_t(index)]);
        } else if (member == "GetChildren") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_open_container(reply, 'a', "(so)");
            for (TAccessibleId child : m_tree.Children(id))
                AppendReference(reply, child);
            api.sd_bus_message_close_container(reply);
        } else if (member == "GetIndexInParent") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "i", m_tree.IndexInParent(id));
        } else if (member == "GetRelationSet") {
            if (!args("") || !begin())
                return;
            // An array with count 0: no relations are told for whichever object is asked.
            api.sd_bus_message_append(reply, "a(ua(so))", 0);
        } else if (member == "GetRole") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "u", m_tree.Role(id));
        } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "s", m_tree.RoleName(id).c_str());
        } else if (member == "GetState") {
            if (!args("") || !begin())
                return;
            const TAccessibleStates s = m_tree.States(id);
            // The 64 state bits travel as an array of two 32-bit words, the low one first. State
            // 33 alone gives 0 and 2, since 33 - 32 = 1 and 1 << 1 is 2.
            api.sd_bus_message_append(reply, "au", 2, uint32_t(s), uint32_t(s >> 32));
        } else if (member == "GetAttributes") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_open_container(reply, 'a', "{ss}");
            for (const auto& [k, v] : m_tree.Attributes(id))
                api.sd_bus_message_append(reply, "{ss}", k.c_str(), v.c_str());
            api.sd_bus_message_close_container(reply);
        } else if (member == "GetApplication") {
            if (!args("") || !begin())
                return;
            AppendReference(reply, kAccessibleApplication);
        } else if (member == "GetInterfaces") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_open_container(reply, 'a', "s");
            // Asks HasInterface about the six names in a fixed order. The application yields
            // Accessible and Application; a control without value, actions or text yields
            // Accessible and Component.
            for (const char* i : {kAccessible, kApplication, kComponent, kValue, kAction, kText})
                if (HasInterface(id, i))
                    api.sd_bus_message_append(reply, "s", i);
            api.sd_bus_message_close_container(reply);
        } else {
            known = false;
        }
    } else if (iface == kApplication) {
        if (member == "GetLocale") {
            uint32_t lctype = 0;
            // The category has to be sent and is read, but the answer is the same for each of
            // them.
            if (!args("u") || api.sd_bus_message_read(call, "u", &lctype) < 0 || !begin())
                return;
            api.sd_bus_message_append(reply, "s", "C");
        } else if (member == "GetApplicationBusAddress") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "s", "");
        } else {
            known = false;
        }
    } else if (iface == kComponent) {
        if (member == "GetExtents" || member == "GetPosition") {
            uint32_t coords = 0;
            if (!args("u") || api.sd_bus_message_read(call, "u", &coords) < 0)
                return;
            // Coordinate types 0, 1 and 2 are accepted. Extents gets a bool, so 0 selects one
            // origin and 1 and 2 share the other.
            if (coords > 2)
                return fail("No such coordinate type");
            const TRect r = m_tree.Extents(id, coords != 0);
            if (!begin())
                return;
            // GetExtents returns one struct of four numbers, GetPosition two separate ones; the
            // signatures differ on the wire, so they are not interchangeable.
            if (member == "GetExtents")
                api.sd_bus_message_append(reply, "(iiii)", r.Left, r.Top, r.Width(), r.Height());
            else
                api.sd_bus_message_append(reply, "ii", r.Left, r.Top);
        } else if (member == "GetSize") {
            if (!args("") || !begin())
                return;
            const TRect r = m_tree.Extents(id, true);
            api.sd_bus_message_append(reply, "ii", r.Width(), r.Height());
        } else if (member == "Contains" || member == "GetAccessibleAtPoint") {
            int x = 0, y = 0;
            uint32_t coords = 0;
            if (!args("iiu") || api.sd_bus_message_read(call, "iiu", &x, &y, &coords) < 0)
                return;
            if (coords > 2)
                return fail("No such coordinate type");
            // Right and bottom edges do not belong to the box: with Left 10 and Right 20, x from
            // 10 to 19 is inside. Two boxes that share an edge therefore do not both claim a point
            // on it.
            const auto inside = [&](TAccessibleId o) {
                const TRect r = m_tree.Extents(o, coords != 0);
                return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            };
            if (!begin())
                return;
            if (member == "Contains") {
                // sd-bus takes a "b" from the variadic arguments as an int, hence the conversion
                // here and in the other boolean replies.
                api.sd_bus_message_append(reply, "b", int(inside(id)));
            } else {
                // The deepest child under the point; none when the point is outside.
                TAccessibleId found = id;
                bool any = inside(id);
                // Goes down one level per round. For a point on a button in a panel, asked of the
                // frame, found becomes the panel and then the button, and the round that finds no
                // child under the point ends the loop. Where siblings overlap, the first in the
                // order of Children wins.
                for (bool deeper = any; deeper;) {
                    deeper = false;
                    for (TAccessibleId child : m_tree.Children(found))
                        if (inside(child)) {
                            found = child;
                            deeper = true;
                            break;
                        }
                }
                // The object asked does not name itself: a point inside it but in none of its
                // children gives the null reference, like a point outside.
                if (any && found != id)
                    AppendReference(reply, found);
                else
                    AppendNullReference(reply);
            }
        } else if (member == "GetLayer") {
            if (!args("") || !begin())
                return;
            // Tells the layer from the role: an object with the frame role counts as a window, the
            // rest as widgets.
            api.sd_bus_message_append(
                reply, "u", m_tree.Role(id) == atspi::ROLE_FRAME ? kLayerWindow : kLayerWidget);
        } else if (member == "GetMDIZOrder") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "n", int16_t(0));
        } else if (member == "GrabFocus") {
            if (!args("") || !begin())
                return;
            // The boolean is what the tree reports back, so a control that cannot take the focus
            // still gives a normal reply and not an error.
            api.sd_bus_message_append(reply, "b", int(m_tree.GrabFocus(id)));
        } else if (member == "GetAlpha") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "d", 1.0);
        } else {
            known = false;
        }
    } else if (iface == kAction) {
        // A list of our own, taken once. The index is checked against it, and the reference into
        // it below holds even if running the action changes the tree.
        const std::vector<TAccessibleAction> actions = m_tree.Actions(id);
        if (member == "GetActions") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_open_container(reply, 'a', "(sss)");
            for (const TAccessibleAction& a : actions)
                api.sd_bus_message_append(reply, "(sss)", a.Name.c_str(), a.Description.c_str(),
                                          "");
            api.sd_bus_message_close_container(reply);
        } else if (member == "GetName" || member == "GetLocalizedName" ||
                   member == "GetDescription" || member == "GetKeyBinding" ||
                   member == "DoAction") {
            int index = 0;
            if (!args("i") || api.sd_bus_message_read(call, "i", &index) < 0)
                return;
            if (index < 0 || size_t(index) >= actions.size())
                return fail("No action at that index");
            const TAccessibleAction& a = actions[size_t(index)];
            if (member == "DoAction") {
                // The action runs before the reply is created. If the program's code throws, there
                // is no reply to give up and OnCall's handler can answer with the error.
                const bool done = m_tree.DoAction(id, index);
                if (!begin())
                    return;
                api.sd_bus_message_append(reply, "b", int(done));
            } else {
                if (!begin())
                    return;
                // GetName and GetLocalizedName share the last case.
                api.sd_bus_message_append(reply, "s",
                                          member == "GetDescription"  ? a.Description.c_str()
                                          : member == "GetKeyBinding" ? ""
                                                                      : a.Name.c_str());
            }
        } else {
            known = false;
        }
    } else if (iface == kText) {
        // Text and length are taken together, once, for the methods below. Offsets on the bus
        // count characters and not bytes, so the bounds come from CharCount and the cutting is
        // left to Substring.
        const std::string text = m_tree.Text(id);
        const int count = CharCount(text);
        // Offsets outside the text, negative ones included, become the end: with count 5, 3 stays
        // 3, while -1 and 9 give 5.
        const auto clampOffset = [&](int o) { return o < 0 || o > count ? count : o; };
        if (member == "GetText") {
            int from = 0, to = 0;
            if (!args("ii") || api.sd_bus_message_read(call, "ii", &from, &to) < 0)
                return;
            // from is limited first, because it is the lower bound for to and std::clamp needs its
            // bounds in order. A negative to means the end. With count 5, (2, -1) gives [2, 5),
            // and (7, 2) gives [5, 5), which is empty.
            from = std::clamp(from, 0, count);
            to = to < 0 ? count : std::clamp(to, from, count);
            if (!begin())
                return;
            api.sd_bus_message_append(reply, "s", Substring(text, from, to).c_str());
        } else if (member == "SetCaretOffset") {
            int offset = 0;
            if (!args("i") || api.sd_bus_message_read(call, "i", &offset) < 0 || !begin())
                return;
            // The offset goes to the tree as it came, without clamping; the boolean passes on the
            // tree's verdict.
            api.sd_bus_message_append(reply, "b", int(m_tree.SetCaretOffset(id, offset)));
        } else if (member == "GetCharacterAtOffset") {
            int offset = 0;
            if (!args("i") || api.sd_bus_message_read(call, "i", &offset) < 0 || !begin())
                return;
            // An offset outside the text leaves this empty, the loop below does not run, and the
            // answer is 0.
            const std::string c =
                offset >= 0 && offset < count ? Substring(text, offset, offset + 1) : std::string();
            // The leading byte gives its low 5, 4 or 3 bits depending on the length of the
            // sequence, and each further byte adds 6. For "é" (C3 A9), C3 & 1F is 3, and (3 << 6)
            // | 29 (hex) is 192 + 41 = 233, which is U+00E9.
            char32_t code = 0;
            for (size_t i = 0; i < c.size(); ++i) // decoded by hand: the text is valid UTF-8
                code = i == 0 ? (uint8_t(c[0]) < 0x80   ? uint8_t(c[0])
                                 : uint8_t(c[0]) < 0xE0 ? uint8_t(c[0]) & 0x1F
                                 : uint8_t(c[0]) < 0xF0 ? uint8_t(c[0]) & 0x0F
                                                        : uint8_t(c[0]) & 0x07)
                              : (code << 6) | (uint8_t(c[i]) & 0x3F);
            api.sd_bus_message_append(reply, "i", int32_t(code));
        } else if (member == "GetTextAtOffset" || member == "GetStringAtOffset" ||
                   member == "GetTextBeforeOffset" || member == "GetTextAfterOffset") {
            int offset = 0;
            uint32_t boundary = 0;
            if (!args("iu") || api.sd_bus_message_read(call, "iu", &offset, &boundary) < 0)
                return;
            offset = std::clamp(offset, 0, count);
            // One line: a line (boundaries 5, 6; granularity 3, 4 for GetStringAtOffset) is
            // all of it; otherwise a character.
            const bool line = member == "GetStringAtOffset" ? boundary >= 3 : boundary >= 5;
            // For single characters with offset 2 and count 5, "at" gives [2, 3), "before" [1, 2)
            // and "after" [3, 4). The min and max keep the ends within the text: at offset 5 "at"
            // is [5, 5) and at offset 0 "before" is [0, 0), both empty.
            int from = line ? 0 : offset;
            int to = line ? count : std::min(offset + 1, count);
            if (!line && member == "GetTextBeforeOffset")
                from = std::max(offset - 1, 0), to = offset;
            if (!line && member == "GetTextAfterOffset")
                from = std::min(offset + 1, count), to = std::min(offset + 2, count);
            // The whole text is the one line, so there is no line before or after it; those two
            // return an empty text with the range 0, 0.
            if (line && member != "GetTextAtOffset" && member != "GetStringAtOffset")
                from = to = 0;
            if (!begin())
                return;
            // The range goes back with the text, so a client can see which characters it got after
            // the clamping.
            api.sd_bus_message_append(reply, "sii", Substring(text, from, to).c_str(), from, to);
        } else if (member == "GetNSelections") {
            if (!args("") || !begin())
                return;
            // The tree knows at most one selection, so the count is 0 or 1.
            api.sd_bus_message_append(reply, "i", int(m_tree.Selection(id).has_value()));
        } else if (member == "GetSelection") {
            int index = 0;
            if (!args("i") || api.sd_bus_message_read(call, "i", &index) < 0 || !begin())
                return;
            const auto s = m_tree.Selection(id);
            const int caret = m_tree.CaretOffset(id);
            // Without a selection, or for an index other than 0, the answer is an empty range at
            // the caret and not an error.
            api.sd_bus_message_append(reply, "ii", s && index == 0 ? s->first : caret,
                                      s && index == 0 ? s->second : caret);
        } else if (member == "SetSelection" || member == "AddSelection") {
            int index = 0, from = 0, to = 0;
            const bool set = member == "SetSelection";
            // AddSelection has no index argument; index keeps its 0 and passes the test below.
            // Both methods therefore set the one selection there is.
            if (!args(set ? "iii" : "ii"))
                return;
            const int r = set ? api.sd_bus_message_read(call, "iii", &index, &from, &to)
                              : api.sd_bus_message_read(call, "ii", &from, &to);
            if (r < 0 || !begin())
                return;
            api.sd_bus_message_append(reply, "b",
                                      int(index == 0 && m_tree.SetSelection(id, from, to)));
        } else if (member == "RemoveSelection") {
            int index = 0;
            if (!args("i") || api.sd_bus_message_read(call, "i", &index) < 0 || !begin())
                return;
            const int caret = m_tree.CaretOffset(id);
            // Removing means shrinking the selection to the caret, which leaves the caret where it
            // is. An index other than 0 changes nothing and returns false.
            api.sd_bus_message_append(reply, "b",
                                      int(index == 0 && m_tree.SetSelection(id, caret, caret)));
        } else if (member == "GetAttributes" || member == "GetAttributeRun") {
            int offset = 0, include = 0;
            const bool run = member == "GetAttributeRun";
            if (!args(run ? "ib" : "i"))
                return;
            const int r = run ? api.sd_bus_message_read(call, "ib", &offset, &include)
                              : api.sd_bus_message_read(call, "i", &offset);
            if (r < 0 || !begin())
                return;
            // The text counts as one run without attributes, from 0 to count, whichever offset is
            // asked for. The first 0 is the number of dictionary entries, the other two numbers
            // are the run.
            api.sd_bus_message_append(reply, "a{ss}ii", 0, 0, count);
        } else if (member == "GetDefaultAttributes" || member == "GetDefaultAttributeSet") {
            if (!args("") || !begin())
                return;
            api.sd_bus_message_append(reply, "a{ss}", 0);
        } else if (member == "GetCharacterExtents" || member == "GetRangeExtents") {
            // The whole box: the toolkit does not tell where each glyph stands.
            const bool range = member == "GetRangeExtents";
            // The offsets are read because they come before the coordinate type in the message;
            // the box does not depend on them.
            int a = 0, b = 0;
            uint32_t coords = 0;
            if (!args(range ? "iiu" : "iu"))
                return;
            const int r = range ? api.sd_bus_message_read(call, "iiu", &a, &b, &coords)
                                : api.sd_bus_message_read(call, "iu", &a, &coords);
            if (r < 0 || !begin())
                return;
            const TRect e = m_tree.Extents(id, coords != 0);
            // Four separate numbers, unlike the struct that Component's GetExtents returns.
            api.sd_bus_message_append(reply, "iiii", e.Left, e.Top, e.Width(), e.Height());
        } else if (member == "GetOffsetAtPoint") {
            int x = 0, y = 0;
            uint32_t coords = 0;
            if (!args("iiu") || api.sd_bus_message_read(call, "iiu", &x, &y, &coords) < 0 ||
                !begin())
                return;
            // With no glyph positions to go by, the point plays no part: the answer is the caret's
            // offset, held to 0..count by clampOffset.
            api.sd_bus_message_append(reply, "i", clampOffset(m_tree.CaretOffset(id)));
        } else {
            known = false;
        }
    } else {
        known = false;
    }
    if (!known) {
        if (reply)
            api.sd_bus_message_unref(reply);
        api.sd_bus_reply_method_errorf(call, kUnknownMethod, "No method %s", member.c_str());
        return;
    }
    // begin failed, so there is nothing to send.
    if (!reply)
        return;
    api.sd_bus_send(nullptr, reply, nullptr);
    api.sd_bus_message_unref(reply);
}

void TAtspiBridge::SendEvents() {
    if (!m_bus)
        return;
    const SdBusApi& api = *SdBus();
    // Collect returns what has changed since it was last called; Connect made the first call and
    // dropped the result, so that the initial tree is not sent as a flood of events.
    const std::vector<TAccessibleEvent> events = m_tree.Collect();
    for (const TAccessibleEvent& e : events) {
        using E = TAccessibleEvent;
        const char* iface = "org.a11y.atspi.Event.Object";
        const char* member = nullptr;
        // Starts with the tree's own detail, such as the name of a state. The kinds whose detail
        // is a fixed word replace it in the switch.
        std::string detail = e.Detail;
        // Picks interface, member and detail. The member starts as null and a signal cannot be
        // made without one, so a new kind of event needs its case here.
        switch (e.What) {
        case E::StateChanged:
            member = "StateChanged";
            break;
        case E::ValueChanged:
            // Name, value and description share this signal; a listener tells them apart by the
            // detail.
            member = "PropertyChange";
            detail = "accessible-value";
            break;
        case E::NameChanged:
            member = "PropertyChange";
            detail = "accessible-name";
            break;
        case E::DescriptionChanged:
            member = "PropertyChange";
            detail = "accessible-description";
            break;
        case E::TextInserted:
        case E::TextRemoved:
            member = "TextChanged";
            detail = e.What == E::TextInserted ? "insert" : "delete";
            break;
        case E::CaretMoved:
            member = "TextCaretMoved";
            break;
        case E::ChildAdded:
        case E::ChildRemoved:
            member = "ChildrenChanged";
            detail = e.What == E::ChildAdded ? "add" : "remove";
            break;
        case E::Focus:
            iface = "org.a11y.atspi.Event.Focus";
            member = "Focus";
            break;
        case E::WindowCreated:
        case E::WindowDestroyed:
        case E::WindowActivated:
        case E::WindowDeactivated:
            iface = "org.a11y.atspi.Event.Window";
            member = e.What == E::WindowCreated     ? "Create"
                     : e.What == E::WindowDestroyed ? "Destroy"
                     : e.What == E::WindowActivated ? "Activate"
                                                    : "Deactivate";
            break;
        }
        // For a removed object too, the path can still be made, since it needs just the number.
        const std::string path = PathOf(e.Object);
        sd_bus_message* m = nullptr;
        if (api.sd_bus_message_new_signal(m_bus, &m, path.c_str(), iface, member) < 0)
            return;
        // The body of an event is a detail, two integers, a variant and a dictionary, in this
        // order for the kinds handled here. The integers mean what the tree put in them for that
        // kind.
        int r = api.sd_bus_message_append(m, "sii", detail.c_str(), e.Detail1, e.Detail2);
        // The variant's type follows the kind: the new number, the text, a reference to the child,
        // or the integer 0 where there is nothing more to say. Once an append has failed, r stays
        // negative, the later ones are skipped and the message is released unsent.
        switch (e.What) {
        case E::ValueChanged:
            r = r < 0 ? r : api.sd_bus_message_append(m, "v", "d", e.Number);
            break;
        case E::NameChanged:
        case E::DescriptionChanged:
        case E::TextInserted:
        case E::TextRemoved:
            r = r < 0 ? r : api.sd_bus_message_append(m, "v", "s", e.Text.c_str());
            break;
        case E::ChildAdded:
        case E::ChildRemoved: {
            const std::string child = PathOf(e.Child);
            r = r < 0 ? r
                      : api.sd_bus_message_append(m, "v", "(so)", m_uniqueName.c_str(),
                                                  child.c_str());
            break;
        }
        default:
            r = r < 0 ? r : api.sd_bus_message_append(m, "v", "i", 0);
            break;
        }
        // The dictionary closes the body and has to be there even with no entries.
        r = r < 0 ? r : api.sd_bus_message_append(m, "a{sv}", 0);
        // A full queue (a listener that reads nothing) drops the event, not the program.
        if (r >= 0)
            api.sd_bus_send(m_bus, m, nullptr);
        api.sd_bus_message_unref(m);
    }
    // Sending may have left output queued, and then the loop has to wait for the socket to become
    // writable. Done once after the loop because Rewatch may end in Lost, which closes m_bus;
    // inside the loop the next event would be made for a bus that is gone.
    if (!events.empty())
        Rewatch(m_bus);
}

} // namespace kt
