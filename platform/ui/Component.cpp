/*
 * Finds classes and their published properties by name at run time, and keeps the tree in which
 * components own and delete one another. Each class description points to its parent's, and the
 * property helpers at the end search that chain from the object's own class upwards. Names match
 * whatever their letter case. A component joins its owner's list on construction and leaves it on
 * destruction, while free-notification links tell components outside that tree when one goes.
 */
#include "platform/ui/Component.h"

#include <algorithm>
#include <map>
#include <strings.h>

namespace vorlin::ui {

namespace {

bool SameText(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::map<std::string, const ClassInfo*>& Registry()
{
    // Created on first use, so classes can register during static initialization whichever source
    // file runs first.
    static std::map<std::string, const ClassInfo*> registry;
    return registry;
}

std::string Lower(std::string s)
{
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
    // undefined.
    for (char& c : s)
        c = char(tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

const PropInfo* ClassInfo::FindProp(const std::string& name) const
{
    // The search runs from the derived class upwards, so a property published again hides the
    // inherited one.
    for (const ClassInfo* c = this; c; c = c->Parent)
        for (const PropInfo& p : c->Props)
            if (SameText(p.Name, name))
                return &p;
    return nullptr;
}

std::vector<const PropInfo*> ClassInfo::AllProps() const
{
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->Parent)
        chain.push_back(c);
    std::vector<const PropInfo*> out;
    // Ancestors come first: if a parent publishes A and B and its child publishes B and C, the
    // result is A, the child's B, then C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const PropInfo& p : (*it)->Props) {
            // A class may publish an inherited property again (a new default): keep one, in the first place.
            auto same = std::find_if(out.begin(), out.end(), [&](const PropInfo* q) { return SameText(q->Name, p.Name); });
            if (same != out.end())
                *same = &p;
            else
                out.push_back(&p);
        }
    return out;
}

bool ClassInfo::InheritsFrom(const std::string& className) const
{
    for (const ClassInfo* c = this; c; c = c->Parent)
        if (SameText(c->Name, className))
            return true;
    return false;
}

void RegisterClass(const ClassInfo& info)
{
    // Only the address is kept, so info must outlive the registry's use; a second class of the
    // same name replaces the first.
    Registry()[Lower(info.Name)] = &info;
}

const ClassInfo* FindClass(const std::string& name)
{
    auto it = Registry().find(Lower(name));
    return it == Registry().end() ? nullptr : it->second;
}

const ClassInfo& TPersistent::StaticClass()
{
    static const ClassInfo info = [] {
        ClassInfo i;
        i.Name = "TPersistent";
        return i;
    }();
    return info;
}

const ClassInfo& TCollection::StaticClass()
{
    static const ClassInfo info = [] {
        ClassInfo i;
        i.Name = "TCollection";
        i.Parent = &TPersistent::StaticClass();
        return i;
    }();
    return info;
}

const ClassInfo& TComponent::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TComponent>("TComponent", &TPersistent::StaticClass())
                                      .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                      .Build();
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->_Insert(this);
}

TComponent::~TComponent()
{
    // The list is copied because the links change while it is walked. Each back link goes before
    // its Notification call, so the other component holds no pointer to this one afterwards.
    fState |= csDestroying;
    // Everyone that asked hears that this component is going.
    for (TComponent* other : std::vector<TComponent*>(fFreeNotifies)) {
        std::erase(other->fFreeNotifies, this);
        other->Notification(this, Operation::Remove);
    }
    fFreeNotifies.clear();
    DestroyComponents();
    if (fOwner)
        fOwner->_Remove(this);
}

void TComponent::DestroyComponents()
{
    // The last component goes first. Detaching it before the delete clears its fOwner, so its
    // destructor does not come back to this list.
    while (!fComponents.empty()) {
        TComponent* last = fComponents.back();
        last->fState |= csDestroying;
        _Remove(last);
        delete last;
    }
}

void TComponent::_Insert(TComponent* component)
{
    fComponents.push_back(component);
    component->fOwner = this;
    // When called from the constructor, the component's derived parts do not exist yet and its
    // name is still empty.
    Notification(component, Operation::Insert);
}

void TComponent::_Remove(TComponent* component)
{
    auto it = std::find(fComponents.begin(), fComponents.end(), component);
    if (it == fComponents.end())
        return;
    Notification(component, Operation::Remove);
    // Searched again because a Notification override may have changed the list, leaving the
    // earlier iterator invalid.
    fComponents.erase(std::find(fComponents.begin(), fComponents.end(), component));
    component->fOwner = nullptr;
}

void TComponent::SetName(const std::string& name)
{
    if (name == fName)
        return;
    // Unnamed components may be many. Comparing with this allows a change of letter case alone,
    // such as "Edit1" to "EDIT1".
    if (fOwner && !name.empty())
        if (TComponent* other = fOwner->FindComponent(name); other && other != this)
            throw Exception("A component named " + name + " already exists");
    fName = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : fComponents)
        if (SameText(c->fName, name))
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* other)
{
    if (!other || other == this)
        return;
    // The link is made on both sides, once each, so whichever component dies first tells the
    // other.
    if (std::find(other->fFreeNotifies.begin(), other->fFreeNotifies.end(), this) == other->fFreeNotifies.end())
        other->fFreeNotifies.push_back(this);
    if (std::find(fFreeNotifies.begin(), fFreeNotifies.end(), other) == fFreeNotifies.end())
        fFreeNotifies.push_back(other);
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    if (!other)
        return;
    std::erase(other->fFreeNotifies, this);
    std::erase(fFreeNotifies, other);
}

void TComponent::Loaded()
{
    fState &= ~csLoading;
}

std::any TComponent::FindMethod(const std::string&) const
{
    return {};
}

void TComponent::Notification(TComponent*, Operation) {}

bool HasProperty(const TPersistent* object, const std::string& name)
{
    return object && object->Class().FindProp(name);
}

TPersistent* GetObjectProperty(TPersistent* object, const std::string& name)
{
    const PropInfo* p = object ? object->Class().FindProp(name) : nullptr;
    if (!p)
        return nullptr;
    if (p->Kind == PropKind::Object)
        return p->GetObject(*object);
    if (p->Kind == PropKind::Component)
        return p->GetComponent(*object);
    return nullptr;
}

int64_t GetOrdProperty(const TPersistent* object, const std::string& name)
{
    const PropInfo* p = object ? object->Class().FindProp(name) : nullptr;
    // A property whose value is -1 looks the same as a missing one; HasProperty tells them apart.
    return p && p->GetOrd ? p->GetOrd(*object) : -1;
}

void SetOrdProperty(TPersistent* object, const std::string& name, int64_t value)
{
    // An unknown property, or one without a setter, is passed over silently.
    const PropInfo* p = object ? object->Class().FindProp(name) : nullptr;
    if (p && p->SetOrd)
        p->SetOrd(*object, value);
}

} // namespace vorlin::ui
