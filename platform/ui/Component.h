// Persistent objects, components with owners, and the table of published
// properties every class declares once.
//
// The one table per class serves reading form definitions, looking a
// property up by name, and defaults. A class declares it in StaticClass()
// with a ClassBuilder; inherited properties come first, in declared order.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlin::ui {

class TPersistent;
class TComponent;

// Errors meant for the user: the application shows their text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

enum class PropKind {
    Integer,   // also colours, stored as integers or clXxx names
    Float,     // a floating-point number ("5.0", "4.6E1", or an integer)
    Boolean,
    String,
    Enum,      // one of Names
    Set,       // a bit mask over Names (bit i = Names[i])
    Object,    // a persistent object owned by the property's holder (font, strings, bitmap, collection)
    Component, // a reference to another component, resolved by name
    Event,     // a handler bound by name to a method of the root component
    Strings,   // a list of strings (the Strings of a string list)
    Binary,    // raw bytes (picture data)
    Collection // items of a collection
};

struct PropInfo {
    std::string Name;
    PropKind Kind = PropKind::Integer;
    std::vector<std::string> Names; // enumeration and set names
    bool IsColor = false;
    int64_t DefaultOrd = 0;
    bool HasDefault = false;
    std::function<int64_t(const TPersistent&)> GetOrd;
    std::function<void(TPersistent&, int64_t)> SetOrd;
    std::function<double(const TPersistent&)> GetFloat;
    std::function<void(TPersistent&, double)> SetFloat;
    double DefaultFloat = 0;
    std::function<std::string(const TPersistent&)> GetStr;
    std::function<void(TPersistent&, const std::string&)> SetStr;
    std::function<TPersistent*(TPersistent&)> GetObject;
    std::function<TComponent*(const TPersistent&)> GetComponent;
    std::function<void(TPersistent&, TComponent*)> SetComponent;
    std::function<void(TPersistent&, const std::any&)> SetEvent; // throws std::bad_any_cast on a wrong signature
    std::function<void(TPersistent&, const std::vector<std::string>&)> SetList;
    std::function<void(TPersistent&, const std::vector<uint8_t>&)> SetBytes;
};

struct ClassInfo {
    std::string Name;
    const ClassInfo* Parent = nullptr;
    std::vector<PropInfo> Props; // own properties in declared order
    std::function<std::unique_ptr<TComponent>(TComponent* owner)> Create; // none for abstract classes

    // Case-insensitive lookup through the class and its ancestors.
    const PropInfo* FindProp(const std::string& name) const;
    // Own and inherited properties, ancestors' first.
    std::vector<const PropInfo*> AllProps() const;
    bool InheritsFrom(const std::string& className) const;
};

// Registers a class so that form definitions can create it by name.
void RegisterClass(const ClassInfo& info);
const ClassInfo* FindClass(const std::string& name);

class TPersistent {
public:
    virtual ~TPersistent() = default;
    static const ClassInfo& StaticClass();
    virtual const ClassInfo& Class() const { return StaticClass(); }
    std::string ClassName() const { return Class().Name; }
    bool InheritsFrom(const std::string& className) const { return Class().InheritsFrom(className); }
};

enum class Operation { Insert, Remove };

// Component states (a bit mask).
enum ComponentState : uint32_t {
    csLoading = 0x1,
    csReading = 0x2,
    csDestroying = 0x4,
    csDesigning = 0x8, // never set in the finished program; the skin engine tests it
    csUpdating = 0x10,
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    TComponent* Owner() const { return fOwner; }
    const std::string& Name() const { return fName; }
    void SetName(const std::string& name);
    intptr_t Tag() const { return fTag; }
    void SetTag(intptr_t tag) { fTag = tag; }
    uint32_t ComponentState() const { return fState; }
    bool HasState(uint32_t flags) const { return (fState & flags) != 0; }
    void SetState(uint32_t flags, bool on) { fState = on ? (fState | flags) : (fState & ~flags); }

    int ComponentCount() const { return int(fComponents.size()); }
    TComponent* Component(int index) const { return fComponents.at(size_t(index)); }
    const std::vector<TComponent*>& Components() const { return fComponents; }
    TComponent* FindComponent(const std::string& name) const;

    // Asks to be told (Notification with Remove) when other is freed.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    // Called once every stored property has been read.
    virtual void Loaded();
    // A method of this component by name, for binding events (empty when none).
    virtual std::any FindMethod(const std::string& name) const;
    // A component nested inside this one in a form definition (a menu's
    // items); true when this one took it. Controls take their parent instead.
    virtual bool ReadChild(TComponent&) { return false; }

protected:
    // Told when a component is inserted into or removed from this owner,
    // and when a component this one asked about is freed.
    virtual void Notification(TComponent* component, Operation operation);
    // Frees the owned components, last created first.
    void DestroyComponents();
    void BeginDestroy() { fState |= csDestroying; }

private:
    void _Insert(TComponent* component);
    void _Remove(TComponent* component);

    TComponent* fOwner = nullptr;
    std::string fName;
    intptr_t fTag = 0;
    uint32_t fState = 0;
    std::vector<TComponent*> fComponents; // owned, in creation order
    std::vector<TComponent*> fFreeNotifies;
};

// Builds a class's property table with typed getters and setters.
template <typename T>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* parent)
    {
        fInfo.Name = std::move(name);
        fInfo.Parent = parent;
    }

    ClassBuilder& Creatable()
    {
        fInfo.Create = [](TComponent* owner) -> std::unique_ptr<TComponent> { return std::make_unique<T>(owner); };
        return *this;
    }

    template <typename V>
    ClassBuilder& Int(const std::string& name, V (T::*get)() const, void (T::*set)(V), int64_t def = 0, bool hasDefault = true)
    {
        PropInfo p = Ordinal(name, get, set, def, hasDefault);
        p.Kind = PropKind::Integer;
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    template <typename V>
    ClassBuilder& Color(const std::string& name, V (T::*get)() const, void (T::*set)(V), int64_t def)
    {
        PropInfo p = Ordinal(name, get, set, def, true);
        p.Kind = PropKind::Integer;
        p.IsColor = true;
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    ClassBuilder& Float(const std::string& name, double (T::*get)() const, void (T::*set)(double), double def = 0)
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::Float;
        p.DefaultFloat = def;
        p.HasDefault = true;
        p.GetFloat = [get](const TPersistent& o) { return (static_cast<const T&>(o).*get)(); };
        p.SetFloat = [set](TPersistent& o, double v) { (static_cast<T&>(o).*set)(v); };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    ClassBuilder& Bool(const std::string& name, bool (T::*get)() const, void (T::*set)(bool), bool def)
    {
        PropInfo p = Ordinal(name, get, set, def ? 1 : 0, true);
        p.Kind = PropKind::Boolean;
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    template <typename E>
    ClassBuilder& Enum(const std::string& name, E (T::*get)() const, void (T::*set)(E), std::vector<std::string> names,
                       E def)
    {
        PropInfo p = Ordinal(name, get, set, int64_t(def), true);
        p.Kind = PropKind::Enum;
        p.Names = std::move(names);
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    template <typename S>
    ClassBuilder& Set(const std::string& name, S (T::*get)() const, void (T::*set)(S), std::vector<std::string> names,
                      S def)
    {
        PropInfo p = Ordinal(name, get, set, int64_t(def), true);
        p.Kind = PropKind::Set;
        p.Names = std::move(names);
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    ClassBuilder& String(const std::string& name, const std::string& (T::*get)() const,
                         void (T::*set)(const std::string&))
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::String;
        p.GetStr = [get](const TPersistent& o) { return (static_cast<const T&>(o).*get)(); };
        p.SetStr = [set](TPersistent& o, const std::string& v) { (static_cast<T&>(o).*set)(v); };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    template <typename O>
    ClassBuilder& Object(const std::string& name, O* (T::*get)() const)
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::Object;
        p.GetObject = [get](TPersistent& o) -> TPersistent* { return (static_cast<T&>(o).*get)(); };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    template <typename C>
    ClassBuilder& Component(const std::string& name, C* (T::*get)() const, void (T::*set)(C*))
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::Component;
        p.GetComponent = [get](const TPersistent& o) -> TComponent* { return (static_cast<const T&>(o).*get)(); };
        p.SetComponent = [set, name](TPersistent& o, TComponent* c) {
            C* typed = c ? dynamic_cast<C*>(c) : nullptr;
            if (c && !typed)
                throw Exception("Invalid property value: " + c->Name() + " cannot be used for " + name);
            (static_cast<T&>(o).*set)(typed);
        };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    // An event: the member is a std::function of the handler's signature.
    template <typename F>
    ClassBuilder& Event(const std::string& name, F T::*member)
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::Event;
        p.SetEvent = [member](TPersistent& o, const std::any& handler) {
            static_cast<T&>(o).*member = std::any_cast<F>(handler);
        };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    ClassBuilder& List(const std::string& name, void (T::*set)(const std::vector<std::string>&))
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::Strings;
        p.SetList = [set](TPersistent& o, const std::vector<std::string>& v) { (static_cast<T&>(o).*set)(v); };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    ClassBuilder& Bytes(const std::string& name, void (T::*set)(const std::vector<uint8_t>&))
    {
        PropInfo p;
        p.Name = name;
        p.Kind = PropKind::Binary;
        p.SetBytes = [set](TPersistent& o, const std::vector<uint8_t>& v) { (static_cast<T&>(o).*set)(v); };
        fInfo.Props.push_back(std::move(p));
        return *this;
    }

    ClassInfo Build() { return std::move(fInfo); }

private:
    template <typename V>
    static PropInfo Ordinal(const std::string& name, V (T::*get)() const, void (T::*set)(V), int64_t def, bool hasDefault)
    {
        PropInfo p;
        p.Name = name;
        p.DefaultOrd = def;
        p.HasDefault = hasDefault;
        p.GetOrd = [get](const TPersistent& o) { return int64_t((static_cast<const T&>(o).*get)()); };
        p.SetOrd = [set](TPersistent& o, int64_t v) { (static_cast<T&>(o).*set)(V(v)); };
        return p;
    }

    ClassInfo fInfo;
};

// A list of items of one class, stored as "< item ... end >" in form definitions.
class TCollection : public TPersistent {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    virtual int Count() const = 0;
    // The item at index, none outside 0..Count() - 1.
    virtual TPersistent* ItemAt(int index) const = 0;
    virtual TPersistent* AddItem() = 0;
    virtual void ClearItems() = 0;
};

// Published properties reached by name (-1 / none when missing).
bool HasProperty(const TPersistent* object, const std::string& name);
TPersistent* GetObjectProperty(TPersistent* object, const std::string& name);
int64_t GetOrdProperty(const TPersistent* object, const std::string& name);
void SetOrdProperty(TPersistent* object, const std::string& name, int64_t value);

} // namespace vorlin::ui
