// Fuzz target for what a screen reader may ask of the accessible tree: the input is a program
// of calls (object numbers, indices, offsets, values of every kind, among them numbers that
// name nothing and objects that have gone), run on the demo window shown headless, between
// which the window is changed as a user would change it. Every answer must stay within what
// the tree holds.
#include "FuzzFinding.h"
#include "Unit2.h"
#include "kt/accessibility/AccessibleTree.h"
#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Turns fuzz bytes into up to 200 operations on the accessible tree of a freshly created form,
// mixing queries with typing, keys, wheel turns and changes to the panel. Input decodes the bytes,
// and the low bits of each step's first byte choose the operation. Some answers are checked and
// reported through Finding; the others are dropped, as those calls only have to survive the
// arguments. The headless platform is installed once and shared by all runs, while form and tree
// are made anew for each input.
kt::HeadlessPlatform* FuzzPlatform() {
    static kt::HeadlessPlatform* platform = [] {
        auto headless = std::make_unique<kt::HeadlessPlatform>();
        kt::HeadlessPlatform* p = headless.get();
        kt::Application->SetPlatform(std::move(headless));
        return p;
    }();
    return platform;
}

// Reads past the end give zero bytes, so a step cut off by the end of the input still completes
// with defined arguments. The bytes are borrowed and must outlive the object.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Takes four bytes, highest first: 00 00 01 02 gives 258 and FF FF FF FF gives -1. The
    // shifting is done unsigned to keep it clear of signed overflow.
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return int32_t(v);
    }
    // Uses eight bytes as the bit pattern of the number, so infinities, NaN and denormals can turn
    // up too; 3F F0 followed by six zero bytes gives 1.0.
    double Double() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | Byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kt;
    HeadlessPlatform* platform = FuzzPlatform();
    Application->CreateForm(Form2);
    Form2->Show();
    Application->ProcessMessages();
    {
        // The inner scope destroys the tree before DestroyForms removes the form it describes.
        TAccessibleTree tree;
        tree.Collect();
        Input in(data, size);
        // The step limit bounds the time one long input can take.
        for (int steps = 0; !in.Empty() && steps < 200; ++steps) {
            // The top bit selects how the object number is read and the low four bits the
            // operation: 0x05 sets a value on an object from 0 to 39, 0x85 does the same on any
            // 32-bit number.
            const uint8_t op = in.Byte();
            // Mostly numbers that may exist; now and then any number at all.
            const TAccessibleId id =
                (op & 0x80) ? TAccessibleId(uint32_t(in.Int())) : in.Byte() % 40;
            switch (op % 16) {
            case 0:
                // Parent and child links must agree: whatever Children lists has to exist and name
                // this object as its parent.
                for (TAccessibleId child : tree.Children(id))
                    if (!tree.Exists(child) || tree.Parent(child) != id)
                        Finding("child", std::to_string(child) + " of " + std::to_string(id));
                break;
            case 1:
                (void)tree.IndexInParent(id);
                (void)tree.Parent(id);
                break;
            case 2:
                (void)tree.Role(id);
                (void)tree.RoleName(id);
                (void)tree.Name(id);
                (void)tree.Description(id);
                (void)tree.States(id);
                (void)tree.Attributes(id);
                break;
            case 3:
                (void)tree.Extents(id, in.Byte() & 1);
                break;
            case 4:
                tree.GrabFocus(id);
                break;
            case 5:
                // Only an accepted value is checked: the object must then report a value, and it
                // must lie within its own limits.
                if (tree.SetValue(id, in.Double())) {
                    const std::optional<TAccessibleValue> v = tree.Value(id);
                    if (!v || v->Current < v->Minimum || v->Current > v->Maximum)
                        Finding("value", "outside its range after SetValue");
                }
                break;
            case 6:
                // The remainder keeps the sign, so the action index runs from -3 to 3 and includes
                // negative ones.
                tree.DoAction(id, in.Int() % 4);
                break;
            case 7: {
                // The caret may equal the text's size, which puts it behind the last character; an
                // empty text allows only 0.
                const std::string text = tree.Text(id);
                const int caret = tree.CaretOffset(id);
                if (caret < 0 || size_t(caret) > text.size())
                    Finding("caret", std::to_string(caret));
                break;
            }
            case 8:
                tree.SetCaretOffset(id, in.Int());
                break;
            case 9: {
                const int a = in.Int();
                tree.SetSelection(id, a, a + in.Byte());
                break;
            }
            case 10:
                (void)tree.Collect();
                break;
            case 11: // the panel makes its switches anew: numbers of the old ones go
                // Gives 1 to 12 switches, never none. The tree is not collected here, so later
                // steps can still use numbers from before the change.
                Form2->ktRotarySwitchPanel1->SetNumSwitches(1 + in.Byte() % 12);
                break;
            case 12: {
                std::string text;
                // Up to 11 bytes of any value, so the typed text may hold control characters or
                // invalid UTF-8.
                for (int n = in.Byte() % 12; n > 0; --n)
                    text += char(in.Byte());
                // Input goes to the window and the messages are processed at once, so the next
                // step meets the form after its reaction.
                platform->Type(Form2->Host()->Window(), text);
                Application->ProcessMessages();
                break;
            }
            case 13:
                platform->Key(Form2->Host()->Window(), in.Byte() % 2 ? VK_TAB : VK_UP);
                Application->ProcessMessages();
                break;
            case 14:
                platform->Wheel(Form2->Host()->Window(), in.Byte() * 2, in.Byte(), in.Int() % 1000);
                Application->ProcessMessages();
                break;
            default:
                Application->ProcessMessages();
                break;
            }
        }
        (void)tree.Collect();
    }
    // Forms go after each input, so no window state carries over to the next one.
    Application->DestroyForms();
    // The global would otherwise keep pointing at the destroyed form.
    Form2 = nullptr;
    return 0;
}
