/*
 * Turns the text of a form definition into property values and child components on a root that
 * already exists. The lexer hands out tokens with one token of lookahead, and the parsing
 * functions recurse over them to build a tree of objects, properties and values. The loader then
 * walks that tree: it creates components and sets their properties, binds references and events,
 * scales where asked, and tells the components they are loaded. Parsing finishes before the loader
 * starts, so a syntax error is raised while the root is still untouched. A separate table keeps
 * definition texts by name for callers to look up and pass in.
 */
#include "platform/ui/FormReader.h"

#include "platform/gfx/Utf8.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HexRun.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <strings.h>

namespace vorlin::ui {

// The comparison is case-sensitive. The loader passes the name as the class declares it, so a
// definition that writes "caption" still gets its text translated.
bool IsTranslatable(std::string_view property)
{
    return property == "Caption" || property == "Hint" || property == "Title" || property == "Filter"
           || property == "AccessibleName";
}

namespace {

// Compares without regard to case. The sizes are checked first because the views need not end in a
// zero, and strncasecmp must not read past either of them.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Blanks of a definition (ASCII, whatever the locale): asked for every
// character between tokens and of a picture block's indentation.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Letters and digits of names and numbers, ASCII whatever the locale.
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// --- parsing into a tree ---

enum class Tok { Ident, Number, String, Symbol, End };

// For a string, Text is the decoded content without quotes or codes. Line is where the token
// starts, even if a joined string ends some lines further down. The end token has an empty Text.
struct Token {
    Tok Kind = Tok::End;
    std::string Text;
    int Line = 1;
};

// Holds one token already scanned, with fPos just behind it. The text is viewed, not copied, so it
// must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view text) : fText(text) { _Advance(); }
    const Token& Peek() const { return fCurrent; }
    // Hands out the current token and scans the one after it at once. An unclosed string is
    // therefore reported while the token before it is being taken.
    Token Next()
    {
        Token t = std::move(fCurrent);
        _Advance();
        return t;
    }
    // Names the current token and its line, so it has to be called before the offending token is
    // taken.
    [[noreturn]] void Fail(const std::string& expected) const
    {
        std::string found = fCurrent.Kind == Tok::End ? "the end of the text" : "'" + fCurrent.Text + "'";
        throw FormReadError(fCurrent.Line, "expected " + expected + " but found " + found);
    }
    Token Expect(Tok kind, const std::string& what)
    {
        if (fCurrent.Kind != kind)
            Fail(what);
        return Next();
    }
    void ExpectSymbol(std::string_view symbol)
    {
        if (fCurrent.Kind != Tok::Symbol || fCurrent.Text != symbol)
            Fail(std::string("'").append(symbol).append("'")); // GCC 12 -O3 misreads "'" + ... as overlapping
        Next();
    }
    // Symbol tokens are one character long, so a longer text matches nothing here.
    bool IsSymbol(std::string_view s) const { return fCurrent.Kind == Tok::Symbol && fCurrent.Text == s; }

    // The bytes of a "{ ... }" block, the current token being its "{": read
    // straight from the text, blanks, line ends and comments between the
    // digits skipped (pictures and stored skins are most of a definition).
    std::vector<uint8_t> ReadHexBlock()
    {
        // The line of the "{", kept for the odd-digit error, which concerns the block as a whole
        // and not one place in it.
        const int line = fCurrent.Line;
        // fPos is already behind the "{", since scanning that symbol moved past it. The first "}"
        // is a provisional end: it may turn out to lie inside a comment.
        const size_t close = fText.find('}', fPos);
        size_t stop = close == std::string_view::npos ? fText.size() : close;
        // Written through a plain pointer into room for every digit pair the
        // block can hold; working on locals keeps the byte stores from
        // forcing the reader's own fields back to memory at every byte.
        std::vector<uint8_t> out((stop - fPos) / 2);
        // For the block "{ 0A FF }" there are 7 characters between the braces, so room for 3
        // bytes; 2 are written and the rest is cut off at the end.
        uint8_t* put = out.data();
        const char* const text = fText.data();
        size_t at = fPos;
        int lines = 0;
        // The value of a first digit still waiting for its partner, or -1 between bytes. The two
        // may be apart: in "A B" the A waits as 10 across the blank, then B gives 10 * 16 + 11 =
        // 171.
        int pending = -1;
        while (at < stop) {
            // Most of a block is whole bytes, two digits each: taken in pairs.
            const char c = text[at];
            // Runs may start only between bytes. With a digit pending, the next one completes that
            // byte, and a run started there would pair the digits wrongly.
            if (pending < 0 && HexDigit(c) >= 0) {
                // The result is counted in characters, two per byte written, hence the halving for
                // the output pointer. Zero means no pair was taken here, and the digit goes
                // through the single-digit path below.
                if (const size_t taken = DecodeHexRun(text + at, stop - at, put)) {
                    at += taken;
                    put += taken / 2;
                    continue;
                }
            }
            // Tested before Blank, which accepts a line end too and would skip it without counting
            // the line.
            if (c == '\n') {
                ++lines;
                ++at;
                continue;
            }
            if (Blank(c)) {
                ++at;
                continue;
            }
            if (c == '/' && at + 1 < stop && text[at + 1] == '/') {
                while (at < fText.size() && text[at] != '\n')
                    ++at;
                if (at > stop) { // a "}" inside the comment did not end the block
                    // Growing the vector can move its storage, so the write position is kept as a
                    // count and turned back into a pointer afterwards.
                    const size_t written = size_t(put - out.data());
                    const size_t next = fText.find('}', at);
                    stop = next == std::string_view::npos ? fText.size() : next;
                    // The text at the new position starts with a line end, if anything is left,
                    // and that is no digit. Half of what remains is thus enough even when a first
                    // digit is still pending.
                    out.resize(written + (stop - at) / 2);
                    put = out.data() + written;
                }
                continue;
            }
            const int digit = HexDigit(c);
            if (digit < 0) {
                // The position and line held in locals go back to the fields, and the bad
                // character is scanned as a token so that the error can name it: "{ 0G }" reports
                // that 'G' was found.
                fPos = at;
                fLine += lines;
                _Advance();
                Fail("hexadecimal digits");
            }
            if (pending < 0) {
                pending = digit;
            } else {
                *put++ = uint8_t(pending * 16 + digit);
                pending = -1;
            }
            ++at;
        }
        fPos = at;
        fLine += lines;
        // Blanks, line ends and comments were counted as possible digits, so the unused room is
        // dropped here.
        out.resize(size_t(put - out.data()));
        // No closing brace was found. Scanning at the end of the text produces the end token,
        // which is what the message then reports; this comes before the check for an odd digit.
        if (fPos >= fText.size()) {
            _Advance();
            Fail("hexadecimal digits");
        }
        if (pending >= 0)
            throw FormReadError(line, "expected an even number of hexadecimal digits");
        // The closing brace is consumed here and the token behind it becomes current, so the
        // caller must not call Next for the "}".
        ++fPos; // the "}"
        _Advance();
        return out;
    }
    bool IsWord(const char* w) const { return fCurrent.Kind == Tok::Ident && SameText(fCurrent.Text, w); }

private:
    // Scans one token from fPos into fCurrent. At the end of the text it leaves the end token, and
    // calling it again there gives the same result.
    void _Advance()
    {
        // Skip blanks and comments ("//" to the end of the line).
        while (fPos < fText.size()) {
            char c = fText[fPos];
            if (c == '\n') {
                ++fLine;
                ++fPos;
            } else if (Blank(c)) {
                ++fPos;
            } else if (c == '/' && fPos + 1 < fText.size() && fText[fPos + 1] == '/') {
                while (fPos < fText.size() && fText[fPos] != '\n')
                    ++fPos;
            } else {
                break;
            }
        }
        fCurrent = Token{};
        // Set before the token is read, because a string joined over several lines moves fLine on.
        fCurrent.Line = fLine;
        if (fPos >= fText.size())
            return;
        char c = fText[fPos];
        // Dots belong to the name, so "Font.Name" arrives as one token and is split only when the
        // properties are applied.
        if (Letter(c) || c == '_') {
            size_t start = fPos;
            while (fPos < fText.size()
                   && (Letter(fText[fPos]) || Digit(fText[fPos]) || fText[fPos] == '_' || fText[fPos] == '.'))
                ++fPos;
            fCurrent.Kind = Tok::Ident;
            fCurrent.Text = std::string(fText.substr(start, fPos - start));
        } else if (Digit(c) || c == '$' || (c == '-' && fPos + 1 < fText.size() && (Digit(fText[fPos + 1]) || fText[fPos + 1] == '$'))) {
            size_t start = fPos++;
            // A "$" is accepted here because in a negative hexadecimal number such as "-$1F" it
            // comes after the sign that started the token.
            while (fPos < fText.size() && (HexDigit(fText[fPos]) >= 0 || fText[fPos] == '$'))
                ++fPos;
            // A fraction and an exponent make a floating-point number ("5.0", "4.6E-1").
            if (fText[start] != '$' && fPos + 1 < fText.size() && fText[fPos] == '.'
                && Digit(fText[fPos + 1])) {
                ++fPos;
                while (fPos < fText.size() && Digit(fText[fPos]))
                    ++fPos;
            }
            if (fText[start] != '$' && fPos < fText.size() && (fText[fPos] == '+' || fText[fPos] == '-')
                && (fText[fPos - 1] == 'E' || fText[fPos - 1] == 'e')) {
                ++fPos;
                while (fPos < fText.size() && Digit(fText[fPos]))
                    ++fPos;
            }
            fCurrent.Kind = Tok::Number;
            fCurrent.Text = std::string(fText.substr(start, fPos - start));
        } else if (c == '\'' || c == '#') {
            fCurrent.Kind = Tok::String;
            fCurrent.Text = _ReadString();
        } else {
            // Other characters become symbols without complaint. Whether one fits at its place is
            // decided by the parser, which has the better message.
            fCurrent.Kind = Tok::Symbol;
            fCurrent.Text = std::string(1, c);
            ++fPos;
        }
    }

    // 'quoted' pieces and #code characters, adjacent or joined with +.
    std::string _ReadString()
    {
        std::string out;
        // Each round takes one piece, so 'a'#13#10'b' gives a, carriage return, line feed, b as
        // one text.
        while (fPos < fText.size()) {
            char c = fText[fPos];
            if (c == '\'') {
                ++fPos;
                while (true) {
                    // A quoted piece must close on its own line, which keeps a forgotten quote
                    // from swallowing the rest of the definition.
                    if (fPos >= fText.size() || fText[fPos] == '\n')
                        throw FormReadError(fLine, "expected the closing quote of a string");
                    if (fText[fPos] == '\'') {
                        // Two quotes in a row stand for one in the text: 'it''s' gives it's.
                        if (fPos + 1 < fText.size() && fText[fPos + 1] == '\'') {
                            out += '\'';
                            fPos += 2;
                            continue;
                        }
                        ++fPos;
                        break;
                    }
                    out += fText[fPos++];
                }
            } else if (c == '#') {
                size_t start = ++fPos;
                while (fPos < fText.size() && Digit(fText[fPos]))
                    ++fPos;
                if (start == fPos)
                    throw FormReadError(fLine, "expected a character code after '#'");
                gfx::AppendUtf8(out, char32_t(std::stoul(std::string(fText.substr(start, fPos - start)))));
            } else {
                // A '+' joins with a string on this or a following line.
                size_t look = fPos;
                int lines = 0;
                while (look < fText.size() && Blank(fText[look]))
                    lines += fText[look++] == '\n';
                if (look < fText.size() && fText[look] == '+') {
                    ++look;
                    while (look < fText.size() && Blank(fText[look]))
                        lines += fText[look++] == '\n';
                    if (look < fText.size() && (fText[look] == '\'' || fText[look] == '#')) {
                        fPos = look;
                        fLine += lines;
                        continue;
                    }
                }
                break;
            }
        }
        return out;
    }

    std::string_view fText;
    size_t fPos = 0;
    int fLine = 1;
    Token fCurrent;
};

// Declared ahead because the two types refer to each other: an item holds values, and a collection
// value holds items.
struct Value;
// The two vectors run in parallel: Lines[i] is the line of Props[i], so they must grow together.
struct ItemNode {
    std::vector<std::pair<std::string, std::shared_ptr<Value>>> Props;
    std::vector<int> Lines;
};

// Type tells which fields count: Number (and Real if IsReal is set) for numbers, Text for strings
// and identifiers, and the parts in More for the rest. Nodes share a value through a shared_ptr,
// so it is not copied when properties are regrouped.
struct Value {
    enum class Kind : uint8_t { Number, String, Ident, Set, List, Bytes, Collection } Type = Kind::Number;
    bool IsReal = false;
    int Line = 0;
    int64_t Number = 0;
    double Real = 0; // the value of a number with a fraction or exponent
    std::string Text;
    // Set members or list strings, a block's bytes, a collection's items:
    // made only for such values (most values of a definition are numbers,
    // names and strings, and a window's definition has thousands).
    struct Parts {
        std::vector<std::string> Items;
        std::vector<uint8_t> Bytes;
        std::vector<ItemNode> Collection;
    };
    std::unique_ptr<Parts> More;

    // For writing: creates the parts on first use.
    Parts& Made()
    {
        if (!More)
            More = std::make_unique<Parts>();
        return *More;
    }
    // For reading: a value without parts, such as the empty set "[]", yields a shared empty one,
    // so callers need no null check.
    const Parts& Read() const
    {
        static const Parts none;
        return More ? *More : none;
    }
};

struct PropNode {
    std::string Path; // "Font.Name"
    std::shared_ptr<Value> Val;
    int Line = 0;
};

// Properties and children are kept apart, so how they were interleaved in the text is lost; the
// loader sets an object's properties before it creates the children.
struct ObjectNode {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<PropNode> Props;
    std::vector<ObjectNode> Children;
};

std::shared_ptr<Value> ParseValue(Lexer& lex);

// Reads the properties of a collection item and stops before "end", "object" or anything that is
// not a name. The caller checks which of these it was and takes the "end".
void ParseProps(Lexer& lex, std::vector<std::pair<std::string, std::shared_ptr<Value>>>& props, std::vector<int>& lines)
{
    while (lex.Peek().Kind == Tok::Ident && !lex.IsWord("end") && !lex.IsWord("object")) {
        Token name = lex.Next();
        lex.ExpectSymbol("=");
        props.emplace_back(std::move(name.Text), ParseValue(lex));
        lines.push_back(name.Line);
    }
}

// Expects the first token of the value to be current and leaves the token behind the value
// current. The token's kind or opening symbol picks the form; whether that form suits the property
// is checked when it is applied.
std::shared_ptr<Value> ParseValue(Lexer& lex)
{
    auto v = std::make_shared<Value>();
    v->Line = lex.Peek().Line;
    const Tok kind = lex.Peek().Kind;
    if (kind == Tok::Number) {
        const Token number = lex.Next();
        const std::string& text = number.Text;
        const bool negative = text.size() > 1 && text.front() == '-';
        const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
        const bool decimal = digits.empty() || digits.front() != '$';
        // Hexadecimal numbers must stay out, since E is one of their digits: "$1E" is 30, not a
        // number with an exponent.
        if (decimal && digits.find_first_of(".eE") != std::string_view::npos) {
            // Independent of the locale: "." is the decimal separator.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v->Real);
            // Whole numbers are read from reals too: one past 64 bits is no number of ours.
            if (error != std::errc() || end != text.data() + text.size() || !(std::fabs(v->Real) < 9.2e18))
                throw FormReadError(v->Line, "expected a number but found '" + text + "'");
            v->IsReal = true;
            // Cuts off the fraction: 4.6 is kept as Real 4.6 and Number 4. Integer properties
            // refuse a value marked IsReal.
            v->Number = int64_t(v->Real);
            v->Type = Value::Kind::Number;
            return v;
        }
        try {
            bool hex = !digits.empty() && digits.front() == '$';
            // Hexadecimal is read unsigned so that all 64 bits can be written: $FFFFFFFFFFFFFFFF
            // becomes -1. Decimal is read signed, and a value that does not fit throws and ends in
            // the error below.
            v->Number = hex ? int64_t(std::stoull(std::string(digits.substr(1)), nullptr, 16))
                            : std::stoll(std::string(digits));
        } catch (...) {
            throw FormReadError(v->Line, "expected a number but found '" + text + "'");
        }
        if (negative) {
            // Reached by "-$8000000000000000": the smallest 64-bit value has no positive
            // counterpart, so negating it would overflow.
            if (v->Number == std::numeric_limits<int64_t>::min())
                throw FormReadError(v->Line, "expected a number but found '" + text + "'");
            v->Number = -v->Number;
        }
        v->Type = Value::Kind::Number;
    } else if (kind == Tok::String) {
        v->Type = Value::Kind::String;
        v->Text = lex.Next().Text;
    } else if (kind == Tok::Ident) {
        v->Type = Value::Kind::Ident;
        v->Text = lex.Next().Text;
    } else if (lex.IsSymbol("[")) {
        lex.Next();
        v->Type = Value::Kind::Set;
        // A comma is demanded only when no "]" follows, and the loop tests for "]" again after it,
        // so "[a, b,]" reads like "[a, b]".
        while (!lex.IsSymbol("]")) {
            v->Made().Items.push_back(lex.Expect(Tok::Ident, "a set member").Text);
            if (!lex.IsSymbol("]"))
                lex.ExpectSymbol(",");
        }
        lex.Next();
    } else if (lex.IsSymbol("(")) {
        lex.Next();
        v->Type = Value::Kind::List;
        while (!lex.IsSymbol(")"))
            v->Made().Items.push_back(lex.Expect(Tok::String, "a string of the list").Text);
        lex.Next();
    } else if (lex.IsSymbol("{")) {
        v->Type = Value::Kind::Bytes;
        // ReadHexBlock needs the "{" to be still current and consumes the "}" itself, hence no
        // Next on either side.
        v->Made().Bytes = lex.ReadHexBlock();
    } else if (lex.IsSymbol("<")) {
        lex.Next();
        v->Type = Value::Kind::Collection;
        // Anything other than "item" ends the loop and must then be the ">". An item's own "end"
        // is taken inside.
        while (lex.IsWord("item")) {
            lex.Next();
            ItemNode item;
            ParseProps(lex, item.Props, item.Lines);
            if (!lex.IsWord("end"))
                lex.Fail("'end' of the item");
            lex.Next();
            v->Made().Collection.push_back(std::move(item));
        }
        lex.ExpectSymbol(">");
    } else {
        lex.Fail("a value");
    }
    return v;
}

// Reads one object up to and including its "end", calling itself for nested ones.
ObjectNode ParseObject(Lexer& lex)
{
    if (!lex.IsWord("object"))
        lex.Fail("'object'");
    ObjectNode node;
    node.Line = lex.Next().Line;
    // The first name is the component's only if a ":" follows. In "object TButton" it is the
    // class, and the object stays nameless.
    Token first = lex.Expect(Tok::Ident, "a component name");
    if (lex.IsSymbol(":")) {
        lex.Next();
        node.Name = first.Text;
        node.ClassName = lex.Expect(Tok::Ident, "a class name").Text;
    } else {
        node.ClassName = first.Text;
    }
    while (true) {
        if (lex.IsWord("end")) {
            lex.Next();
            return node;
        }
        if (lex.IsWord("object")) {
            node.Children.push_back(ParseObject(lex));
            continue;
        }
        if (lex.Peek().Kind != Tok::Ident)
            lex.Fail("a property, 'object' or 'end'");
        Token name = lex.Next();
        lex.ExpectSymbol("=");
        node.Props.push_back({name.Text, ParseValue(lex), name.Line});
    }
}

// --- applying the tree ---

struct Fixup {
    TPersistent* Object;
    const PropInfo* Prop;
    std::string Name;
    int Line;
};

// Serves one reading of one root: the fixups and the list of loaded components pile up in its
// fields and are not reset.
class Loader {
public:
    explicit Loader(TComponent& root) : fRoot(root) {}

    void Load(const ObjectNode& node)
    {
        if (!fRoot.InheritsFrom(node.ClassName) && !SameText(fRoot.ClassName(), node.ClassName)) {
            // The root may be a class the registry does not know (the program's form).
            const ClassInfo* declared = FindClass(node.ClassName);
            // A class name missing from the registry is let through. A registered one must be a
            // class the root inherits from.
            if (declared && !fRoot.Class().InheritsFrom(declared->Name))
                throw FormReadError(node.Line, "expected a definition of " + fRoot.ClassName() + " but found "
                                                   + node.ClassName);
        }
        if (!node.Name.empty())
            fRoot.SetName(node.Name);
        _Build(fRoot, node, dynamic_cast<TWinControl*>(&fRoot));
        // The whole tree exists by now, so a name may refer to a component defined further down.
        for (const Fixup& f : fFixups)
            _Resolve(f);
        // Still loading: anchors and alignment wait, so each control scales alone.
        if (auto* root = dynamic_cast<TControl*>(&fRoot); root && root->ScaledOnReading())
            if (const double scale = win::GetScale(); scale != 1.0)
                for (TComponent* c : fLoaded)
                    if (auto* control = dynamic_cast<TControl*>(c))
                        control->ChangeScale(scale);
        // Done for the whole list before the first Loaded call, so a component that looks at
        // another one from Loaded does not find it still marked as reading.
        for (TComponent* c : fLoaded)
            c->SetState(csReading, false);
        // The list has parents before their children, so an outer component hears of it first.
        for (TComponent* c : fLoaded)
            c->Loaded();
    }

private:
    // Sets up one component and then its children, depth first. The parent is the nearest windowed
    // control above, which need not be the component directly enclosing it.
    void _Build(TComponent& component, const ObjectNode& node, TWinControl* parent)
    {
        // Raised before the parent and the properties are set, so that setters can tell a reading
        // from a later change.
        component.SetState(csLoading | csReading, true);
        fLoaded.push_back(&component);
        if (&component != &fRoot) {
            if (auto* control = dynamic_cast<TControl*>(&component); control && parent)
                control->SetParent(parent);
        }
        _ApplyProps(component, node.Props);
        auto* container = dynamic_cast<TWinControl*>(&component);
        for (const ObjectNode& child : node.Children) {
            const ClassInfo* cls = FindClass(child.ClassName);
            // A class can be registered without a way to create it; it is refused like an unknown
            // one.
            if (!cls || !cls->Create)
                throw FormReadError(child.Line, "class " + child.ClassName + " is not known");
            // The owner is the root at any depth of nesting, while the visual parent is set
            // separately at the start of _Build.
            std::unique_ptr<TComponent> made = cls->Create(&fRoot);
            TComponent* c = made.release(); // the root owns it now
            try {
                c->SetName(child.Name);
            } catch (const Exception& e) {
                // The refusal of a name knows nothing of the text, so it is raised again with the
                // line of the child.
                throw FormReadError(child.Line, e.what());
            }
            component.ReadChild(*c);
            // A component that is no windowed control cannot hold controls, so its children go to
            // the parent it was given itself.
            _Build(*c, child, container ? container : parent);
        }
    }

    // Properties go in the order the class declares them, not the order
    // written; a property written twice is set twice, in written order.
    void _ApplyProps(TPersistent& object, const std::vector<PropNode>& props)
    {
        const ClassInfo& cls = object.Class();
        // This reference stays good through the recursion below, although that may add other
        // classes to the map: an unordered_map does not move its elements when it grows.
        const std::vector<const PropInfo*>& all = _AllProps(cls);
        // Order is the property's position in the class's list and Dot the place of the first dot,
        // or npos. "Font.Name" has its dot at 4, which gives the head "Font" and leaves "Name" for
        // the nested object.
        struct Placed {
            size_t Order;
            const PropNode* Node;
            size_t Dot;
        };
        std::vector<Placed> placed;
        placed.reserve(props.size());
        for (const PropNode& p : props) {
            const size_t dot = p.Path.find('.');
            const std::string_view head(p.Path.data(), dot == std::string::npos ? p.Path.size() : dot);
            const auto found = std::find_if(all.begin(), all.end(), [&](const PropInfo* info) { return SameText(info->Name, head); });
            // Names are looked up before anything is set, so an unknown one stops the reading
            // before this object receives any of these properties.
            if (found == all.end())
                throw FormReadError(p.Line, "expected a property of " + cls.Name + " but found '" + std::string(head) + "'");
            placed.push_back({size_t(found - all.begin()), &p, dot});
        }
        // Must be a stable sort: entries of the same property compare equal and have to keep their
        // written order.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.Order < b.Order; });
        // Has no step of its own: the inner loop moves i over a group of entries for one property,
        // at least one each time.
        for (size_t i = 0; i < placed.size();) {
            const PropInfo& info = *all[placed[i].Order];
            std::vector<PropNode> nested;
            for (; i < placed.size() && all[placed[i].Order] == &info; ++i) {
                const Placed& p = placed[i];
                if (p.Dot == std::string::npos)
                    _Apply(object, info, *p.Node->Val, p.Node->Line);
                else
                    nested.push_back({p.Node->Path.substr(p.Dot + 1), p.Node->Val, p.Node->Line});
            }
            if (nested.empty())
                continue;
            // Dotted names make sense only for a property that is itself an object; something like
            // "Caption.Size" ends here.
            if (info.Kind != PropKind::Object)
                throw FormReadError(nested.front().Line, "expected an object property but " + info.Name + " is not one");
            // The dotted entries of one object go in together, so its own class's declared order
            // applies among them.
            _ApplyProps(*info.GetObject(object), nested);
        }
    }

    // A class's properties, worked out once per reading (skins have dozens
    // of items of one class).
    const std::vector<const PropInfo*>& _AllProps(const ClassInfo& cls)
    {
        auto it = fAllProps.find(&cls);
        if (it == fAllProps.end())
            it = fAllProps.emplace(&cls, cls.AllProps()).first;
        return it->second;
    }

    // Checks that the form of the value suits the kind of the property, then calls the matching
    // setter. References and events are only noted here.
    void _Apply(TPersistent& object, const PropInfo& info, const Value& v, int line)
    {
        // Does not return, so the code after a call to it can rely on the condition having been
        // met.
        auto wrong = [&](const std::string& expected) {
            throw FormReadError(line, "expected " + expected + " for " + info.Name);
        };
        try {
            switch (info.Kind) {
            case PropKind::Float:
                if (v.Type != Value::Kind::Number)
                    wrong("a number");
                info.SetFloat(object, v.IsReal ? v.Real : double(v.Number));
                break;
            case PropKind::Integer:
                // A number written with a fraction, even 5.0, is refused here. Colours may be
                // given as a number or by name.
                if (v.Type == Value::Kind::Number && !v.IsReal) {
                    info.SetOrd(object, v.Number);
                } else if (v.Type == Value::Kind::Ident && info.IsColor) {
                    bool found = false;
                    Color c = ColorFromName(v.Text, found);
                    if (!found)
                        wrong("a colour");
                    info.SetOrd(object, int64_t(c));
                } else {
                    wrong(info.IsColor ? "a colour" : "a number");
                }
                break;
            case PropKind::Boolean:
                if (v.Type != Value::Kind::Ident || (!SameText(v.Text, "True") && !SameText(v.Text, "False")))
                    wrong("True or False");
                info.SetOrd(object, SameText(v.Text, "True") ? 1 : 0);
                break;
            case PropKind::String:
                if (v.Type != Value::Kind::String)
                    wrong("a string");
                info.SetStr(object, IsTranslatable(info.Name) ? i18n::Tr(v.Text) : v.Text);
                break;
            case PropKind::Enum: {
                if (v.Type != Value::Kind::Ident)
                    wrong("one of " + _Names(info));
                auto it = std::find_if(info.Names.begin(), info.Names.end(), [&](const std::string& n) { return SameText(n, v.Text); });
                if (it == info.Names.end())
                    wrong("one of " + _Names(info));
                // The ordinal is the position in Names, so the third name is stored as 2. The
                // order of that list must match the enumeration.
                info.SetOrd(object, int64_t(it - info.Names.begin()));
                break;
            }
            case PropKind::Set: {
                if (v.Type != Value::Kind::Set)
                    wrong("a set of " + _Names(info));
                int64_t bits = 0;
                for (const std::string& member : v.Read().Items) {
                    auto it = std::find_if(info.Names.begin(), info.Names.end(), [&](const std::string& n) { return SameText(n, member); });
                    if (it == info.Names.end())
                        wrong("a set of " + _Names(info));
                    // One bit per position in Names: the first and third members give 1 | 4 = 5. A
                    // repeated member changes nothing, and positions must stay below 64.
                    bits |= int64_t(1) << (it - info.Names.begin());
                }
                info.SetOrd(object, bits);
                break;
            }
            case PropKind::Component:
            case PropKind::Event:
                if (v.Type != Value::Kind::Ident)
                    wrong(info.Kind == PropKind::Event ? "a method name" : "a component name");
                // Keeps the addresses of the object and the property description, which must both
                // last until _Resolve runs.
                fFixups.push_back({&object, &info, v.Text, line});
                break;
            case PropKind::Strings:
                if (v.Type != Value::Kind::List)
                    wrong("a list of strings");
                info.SetList(object, v.Read().Items);
                break;
            case PropKind::Binary:
                if (v.Type != Value::Kind::Bytes)
                    wrong("bytes in braces");
                info.SetBytes(object, v.Read().Bytes);
                break;
            case PropKind::Object:
            case PropKind::Collection: {
                TPersistent* target = info.GetObject(object);
                auto* collection = dynamic_cast<TCollection*>(target);
                // A plain object property lands here as well if it is given a whole value; it is
                // refused unless its object is a collection and the value is written in "< ... >".
                if (!collection || v.Type != Value::Kind::Collection)
                    wrong("the properties of " + info.Name + " one by one");
                // The items of the definition replace those already there, such as ones the
                // component made for itself.
                collection->ClearItems();
                for (const ItemNode& item : v.Read().Collection) {
                    TPersistent* added = collection->AddItem();
                    std::vector<PropNode> props;
                    // Joins the parallel names and lines into nodes, so items get the same
                    // ordering and checks as components.
                    for (size_t i = 0; i < item.Props.size(); ++i)
                        props.push_back({item.Props[i].first, item.Props[i].second, item.Lines[i]});
                    _ApplyProps(*added, props);
                }
                break;
            }
            }
        } catch (const FormReadError&) {
            // Already carries a line, perhaps that of a property inside a collection item, which
            // is more exact than the line known here.
            throw;
        } catch (const std::exception& e) {
            throw FormReadError(line, std::string("the value of ") + info.Name + " was refused: " + e.what());
        }
    }

    // Binds one noted name: an event to a method of the root, anything else to a component.
    void _Resolve(const Fixup& f)
    {
        if (f.Prop->Kind == PropKind::Event) {
            std::any handler = fRoot.FindMethod(f.Name);
            if (!handler.has_value())
                throw FormReadError(f.Line, "expected a method of " + fRoot.ClassName() + " but found '" + f.Name + "'");
            try {
                // The method comes wrapped in a std::any, and a type other than the one the event
                // expects shows up as bad_any_cast.
                f.Prop->SetEvent(*f.Object, handler);
            } catch (const std::bad_any_cast&) {
                throw FormReadError(f.Line, "the method " + f.Name + " does not fit the event " + f.Prop->Name);
            }
            return;
        }
        // The root's own name is tried first, so a child can refer to the form that contains it.
        TComponent* target = SameText(f.Name, fRoot.Name()) ? &fRoot : fRoot.FindComponent(f.Name);
        if (!target)
            throw FormReadError(f.Line, "expected a component name but found '" + f.Name + "'");
        try {
            f.Prop->SetComponent(*f.Object, target);
        } catch (const std::exception& e) {
            throw FormReadError(f.Line, e.what());
        }
    }

    static std::string _Names(const PropInfo& info)
    {
        std::string out;
        for (const std::string& n : info.Names)
            out += (out.empty() ? "" : ", ") + n;
        return out;
    }

    TComponent& fRoot;
    std::unordered_map<const ClassInfo*, std::vector<const PropInfo*>> fAllProps;
    std::vector<Fixup> fFixups;
    // Filled in the order of building and walked again for scaling, ending the reading state and
    // Loaded. The pointers do not own.
    std::vector<TComponent*> fLoaded;
};

// For a copied text, Text views Owned in the same entry, so an entry must not be moved or copied
// once filled. A std::map keeps its entries in place.
struct StoredDefinition {
    std::string Owned; // empty for text that lives as long as the program
    std::string_view Text;
};

// Made on the first call, so definitions can be registered from static initialisers whatever order
// those run in.
std::map<std::string, StoredDefinition>& Definitions()
{
    static std::map<std::string, StoredDefinition> definitions;
    return definitions;
}

} // namespace

// The tree holds its own strings and bytes, so the definition has to stay valid only during this
// call.
void ReadComponent(TComponent& root, std::string_view definition)
{
    Lexer lex(definition);
    ObjectNode tree = ParseObject(lex);
    // Text behind the root's "end" is refused before the loader changes anything.
    if (lex.Peek().Kind != Tok::End)
        lex.Fail("the end of the definition");
    Loader(root).Load(tree);
}

void RegisterDefinition(const std::string& name, std::string_view text)
{
    // Registering a name again replaces its text, and views handed out earlier for that name must
    // no longer be used.
    StoredDefinition& stored = Definitions()[name];
    stored.Owned = std::string(text);
    stored.Text = stored.Owned;
}

void RegisterStaticDefinition(const std::string& name, std::string_view text)
{
    Definitions()[name] = {{}, text};
}

std::string_view FindDefinition(const std::string& name)
{
    auto it = Definitions().find(name);
    // Uses find, so asking for an unknown name adds no entry. The empty view returned then looks
    // the same as a definition registered with empty text.
    return it == Definitions().end() ? std::string_view() : it->second.Text;
}

} // namespace vorlin::ui
