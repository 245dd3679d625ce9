// XML documents: parsed, then every node walked as the update reader walks them.
#include "platform/xml/XmlDocument.h"

namespace {

void Walk(const vorlin::xml::Node& node, int depth)
{
    // Bounds the recursion, so that deep nesting cannot use up the stack here; nodes further down
    // are not visited.
    if (depth > 64)
        return;
    (void)node.Name();
    (void)node.KindName();
    for (const char* a : {"id", "op"})
        (void)node.Attribute(a);
    // Text() throws for an element that holds more than a single text node. Caught here, so the
    // walk still goes on to the children.
    try {
        (void)node.Text();
    } catch (const vorlin::xml::Error&) {
    }
    for (const char* e : {"reciever", "code"})
        (void)node.FirstChildElement(e);
    for (const vorlin::xml::Node& child : node.ChildNodes())
        Walk(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        vorlin::xml::Document d =
            vorlin::xml::Document::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        Walk(d.Root(), 0);
    } catch (const vorlin::xml::Error&) {
    }
    return 0;
}
